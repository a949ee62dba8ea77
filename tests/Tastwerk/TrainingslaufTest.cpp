/*
 * Each test builds a small course on disk, starts a run and types into it, then compares the two
 * memo fields, the status texts, the recorded sounds and the log with what the run should leave
 * behind. Bereich or EineDatei supplies the files, Starten begins the run, and Tippe enters
 * characters, where "\r" completes the line. Answers for questions and dialogs are queued before
 * the call that asks, because the question is answered inside that call. The sound list keeps
 * growing, so tests clear it when only later sounds matter. A callback during audio playback lets
 * some tests issue a command while a line is still being entered.
 */
#include "LaufFixture.h"

#include <QFile>

namespace {

class LaufTest : public LaufFixture
{};

// Runs the same test body once per training mode; the mode arrives through GetParam.
class LaufModus : public LaufFixture, public ::testing::WithParamInterface<TModus>
{};

TEST_P(LaufModus, EnteringALineFillsBothFields)
{
    // The mode has to be set before the start, because entering the first line decides from it
    // what Memo2 holds and which field gets the focus.
    E.Modus = GetParam();
    // Three text lines but a single template line. The marker {{satz1.mp3}} names the audio text
    // and is cut out of the template together with the blank before it, so Memo1 shows just
    // "Vorlage".
    Bereich({{QStringLiteral("l.txt"),
              Datei(QStringLiteral("Lektion 1"),
                    {QStringLiteral("Der Hund bellt"), QStringLiteral("zwei"), QStringLiteral("drei")},
                    {QStringLiteral("Vorlage {{satz1.mp3}}")})}});
    Starten();

    EXPECT_FALSE(Timer1Los.IsActive());
    EXPECT_EQ(Lauf->AktivNr(), 0);
    EXPECT_EQ(Memo1.Text(), QStringLiteral("Vorlage"));
    EXPECT_EQ(Memo1.SelStart(), 0);
    EXPECT_TRUE(Memo1.ReadOnly());
    EXPECT_FALSE(Memo2.ReadOnly());
    EXPECT_EQ(Memo2.SelStart(), 0);
    // The font is set once for the whole entry, and an update depth of 0 means that no begin of an
    // update was left without its end.
    EXPECT_EQ(Memo2.FontCount, 1);
    EXPECT_EQ(Memo2.UpdateDepth, 0);
    // When overwriting, the line itself stands in Memo2 and is what gets spoken. The underline
    // covers every character, blanks included: "Der Hund bellt" has 14 characters and gets 14
    // underscores.
    if (GetParam() == mUeberschreiben) {
        EXPECT_EQ(Memo2.Text(), QStringLiteral("Der Hund bellt"));
        EXPECT_EQ(Memo2.Unterstrichen(), QStringLiteral("______________"));
        EXPECT_EQ(Lauf->SprechenText(), QStringLiteral("Der Hund bellt"));
        EXPECT_EQ(Fokus, &Memo2);
    } else {
        // In the other mode Memo2 starts empty, and the template is spoken instead of the text
        // line.
        EXPECT_EQ(Memo2.Text(), QString());
        EXPECT_EQ(Lauf->SprechenText(), QStringLiteral("Vorlage"));
        EXPECT_EQ(Fokus, &Memo1);
    }
    EXPECT_TRUE(Lauf->GeschriebenText().isEmpty());
    EXPECT_EQ(Anzeige.Status[0], QStringLiteral("Zeile: 1/3"));
    EXPECT_EQ(Anzeige.Status[1], QStringLiteral("Fehler: 0"));
    // audio text first, waited for, then the click, waited for; speaking 400 ms later
    EXPECT_EQ(Ausgabe.Toene(),
              (QStringList{QStringLiteral("mp3:") + Dir.filePath(QStringLiteral("Mp3Texte/satz1.mp3")) + u'!',
                           QStringLiteral("sClick!")}));
    EXPECT_TRUE(Timer1SprechenText.IsActive());
}

INSTANTIATE_TEST_SUITE_P(BeideModi, LaufModus, ::testing::Values(mNachtippen, mUeberschreiben));

TEST_F(LaufTest, WritingTheSameLineEntersItAgain)
{
    EineDatei({QStringLiteral("Wort"), QStringLiteral("zwei")});
    Starten();
    // One right and one wrong character, so there is typed text that the second entry has to throw
    // away.
    Tippe(QStringLiteral("Wx"));
    Ausgabe.Ereignisse.clear();
    // Setting the number that is already active is not a no-op: the line is entered from the
    // start, with its sounds.
    Lauf->SetAktivNr(Lauf->AktivNr());
    EXPECT_EQ(Lauf->AktivNr(), 0);
    EXPECT_TRUE(Lauf->GeschriebenText().isEmpty());
    EXPECT_EQ(Memo2.Text(), QStringLiteral("Wort"));
    EXPECT_EQ(Memo2.Unterstrichen(), QStringLiteral("____"));
    // A line without an audio text still records an audio call with an empty name, seen as
    // "mp3:!".
    EXPECT_EQ(Ausgabe.Toene(), (QStringList{QStringLiteral("mp3:!"), QStringLiteral("sClick!")}));
}

TEST_F(LaufTest, StatusFieldsWhenIdleAndForTheMode)
{
    EXPECT_EQ(Anzeige.Status[0], QStringLiteral("Zeile: 0/0"));
    QStringList zeilen;
    for (int i = 1; i <= 12; ++i)
        zeilen << QStringLiteral("Zeile %1").arg(i);
    EineDatei(zeilen);
    // -1 means that no line is active. The status shows the index plus one, so -1 reads as 0 while
    // the total stays at 12.
    Lauf->SetAktivNr(-1);
    EXPECT_EQ(Anzeige.Status[0], QStringLiteral("Zeile: 0/12"));
    EXPECT_TRUE(Memo2.ReadOnly());
    // SetModus also writes the mode into the settings, as the check on E.Modus below shows.
    Lauf->SetModus(mUeberschreiben);
    EXPECT_EQ(Anzeige.Status[2], QStringLiteral("Modus: Überschreiben"));
    Lauf->SetModus(mNachtippen);
    EXPECT_EQ(Anzeige.Status[2], QStringLiteral("Modus: Nachtippen"));
    EXPECT_EQ(E.Modus, mNachtippen);
}

TEST_F(LaufTest, OneLineFileShowsTheCompletionDialog)
{
    EineDatei({QStringLiteral("Ja")});
    Starten();
    // The return completes the only line, so the run ends and the dialog opens within this call.
    Tippe(QStringLiteral("Ja\r"));

    ASSERT_EQ(Fragen.Dialoge.size(), 1);
    const TFertigDlgAngaben &dlg = Fragen.Dialoge.first();
    EXPECT_TRUE(dlg.SoundS);
    EXPECT_TRUE(dlg.FertigS);
    EXPECT_TRUE(dlg.EndeS);
    // No speed without typing time (the clock stands still here); the error rate is there.
    EXPECT_EQ(dlg.Text, QStringLiteral("Trainingstitel: \"Lektion 1\"\r\nTrainierte Zeilen: 1\r\nFehleingaben: 0\r\n"
                                       "Fehler auf 100 Anschläge: 0\r\n"
                                       "Es sind keine weiteren Trainingsdateien vorhanden."));
    EXPECT_EQ(Lauf->AktivNr(), -1);
    EXPECT_TRUE(Memo2.ReadOnly());
    EXPECT_TRUE(Memo1.Text().isEmpty());
    EXPECT_TRUE(Lauf->SprechenText().isEmpty());
    EXPECT_EQ(Anzeige.Status[0], QStringLiteral("Zeile: 0/1"));
    EXPECT_FALSE(Timer1Los.IsActive());    // closed: the run stays ended
    EXPECT_TRUE(Fragen.Gefragt.isEmpty()); // log off: no question to show it
    // The sound for the correct line is the last one recorded. The completion sound is not played
    // here but requested from the dialog through SoundS.
    EXPECT_TRUE(Ausgabe.Toene().endsWith(QStringLiteral("sRichtig!")));

    E.SoundsArr[sFertig] = false; // the completion sound follows the sound switches
    Starten();
    Tippe(QStringLiteral("Ja\r"));
    EXPECT_FALSE(Fragen.Dialoge.last().SoundS);
}

// A skipped line is logged, sounds as wrong and adds one error; the skip of the last line
// completes the file like a typed one.
TEST_F(LaufTest, SkippingEveryLineCountsEachAsAnError)
{
    E.ProtokollS = true;
    EineDatei({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
    Starten();
    Ausgabe.Ereignisse.clear();
    for (int i = 0; i < 3; ++i)
        Lauf->MenuAktWeiterZurueckClick(1);

    ASSERT_EQ(Fragen.Dialoge.size(), 1);
    EXPECT_TRUE(Fragen.Dialoge.first().Text.contains(QStringLiteral("Trainierte Zeilen: 3\r\nFehleingaben: 3")));
    EXPECT_EQ(Ausgabe.Toene().count(QStringLiteral("sFalsch!")), 3);
    EXPECT_EQ(Ausgabe.Toene().first(), QStringLiteral("tolk"));
    const QString log = Lauf->Protokoll().Text();
    EXPECT_TRUE(log.contains(QStringLiteral("Zeile: 1/3 (Übersprungen)\rText: eins")));
    EXPECT_TRUE(log.contains(QStringLiteral("Zeile: 3/3 (Übersprungen)\rText: drei")));
    // skipping ends with the file: nothing more to skip
    Lauf->MenuAktWeiterZurueckClick(1);
    EXPECT_EQ(Lauf->Fehler(), 3);
}

TEST_F(LaufTest, GoingBackEntersThePreviousLineEmpty)
{
    E.Modus = mNachtippen;
    EineDatei({QStringLiteral("eins"), QStringLiteral("zwei")});
    Starten();
    Lauf->MenuAktWeiterZurueckClick(2); // not offered on the first line
    EXPECT_EQ(Lauf->AktivNr(), 0);
    // Completes the first line and leaves "zw" half typed on the second. Going back drops that
    // text and, unlike a skip forward, adds no error.
    Tippe(QStringLiteral("eins\rzw"));
    ASSERT_EQ(Lauf->AktivNr(), 1);
    Lauf->MenuAktWeiterZurueckClick(2);
    EXPECT_EQ(Lauf->AktivNr(), 0);
    EXPECT_EQ(Memo2.Text(), QString());
    EXPECT_TRUE(Lauf->GeschriebenText().isEmpty());
    EXPECT_EQ(Memo1.Text(), QStringLiteral("eins"));
    EXPECT_EQ(Lauf->Fehler(), 0);
}

TEST_F(LaufTest, ContinuingAtARememberedLine)
{
    // The three answers to the question whether to continue: yes resumes at the remembered index,
    // no starts at 0, cancel starts nothing.
    struct
    {
        TModalResult Antwort;
        int AktivNr; // -1: no run started
        bool Kopf;   // a new log header
    } faelle[] = {{mrYes, 2, false}, {mrNo, 0, true}, {mrCancel, -1, false}};
    // All cases share one fixture, so each pass has to put back the questions, the error count and
    // the active line that the pass before left behind.
    for (const auto &f : faelle) {
        SCOPED_TRACE(int(f.Antwort));
        E.ProtokollS = true;
        EineDatei({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // The remembered number is an index: 2 stands for the third line, "c".
        RememberFiles.Add(AktuellerDateiname(), 2);
        // A count other than 0 makes the difference visible: yes and no both reset it to 0, cancel
        // leaves the 5.
        Lauf->SetFehler(5);
        Fragen.Gefragt.clear();
        Fragen.Antworten = {f.Antwort};
        Lauf->SetAktivNr(-1);
        // Taken after the line was set to -1, so that any change found later comes from the start
        // itself.
        const QString logVorher = Lauf->Protokoll().Text();
        Starten();
        EXPECT_EQ(Fragen.Gefragt,
                  QStringList{QStringLiteral(
                      "Willst du das Training fortsetzen oder neu beginnen?\rJa=Fortsetzen; Nein=Neu beginnen")});
        EXPECT_EQ(Lauf->AktivNr(), f.AktivNr);
        EXPECT_EQ(Lauf->Fehler(), f.AktivNr == -1 ? 5 : 0);
        if (f.Antwort == mrCancel) {
            EXPECT_EQ(Lauf->Protokoll().Text(), logVorher); // nothing else changes
        } else {
            EXPECT_EQ(Lauf->Protokoll().Text().startsWith(QStringLiteral("Tastwerk-Protokoll vom 05.01.2026:")),
                      f.Kopf);
        }
        // Continuing appends a time entry to the log instead of opening it with a new header.
        if (f.Antwort == mrYes) {
            EXPECT_TRUE(Lauf->Protokoll().Text().endsWith(QStringLiteral("\rFortsetzungs-Zeit: 09:00:00")));
        }
        EXPECT_FALSE(Timer1Los.IsActive());
    }
}

// A file may have become shorter since its line was remembered. With 2 lines, index 5 is past the
// end, so the run counts as finished, and the entry is removed so that it can't lead there again.
TEST_F(LaufTest, RememberedLineBeyondTheEndFinishesAtOnce)
{
    EineDatei({QStringLiteral("a"), QStringLiteral("b")});
    RememberFiles.Add(AktuellerDateiname(), 5);
    Fragen.Antworten = {mrYes};
    Starten();
    EXPECT_EQ(Lauf->AktivNr(), -1);
    ASSERT_EQ(Fragen.Dialoge.size(), 1);
    EXPECT_EQ(RememberFiles.Find(AktuellerDateiname()), -1);
}

TEST_F(LaufTest, CompletionOffersTheNextFileAndRepetition)
{
    Bereich({{QStringLiteral("a.txt"), Datei(QStringLiteral("A-Lektion"), {QStringLiteral("x")})},
             {QStringLiteral("b.txt"), Datei(QStringLiteral("B-Lektion"), {QStringLiteral("y")})}});
    Starten();
    // The dialog opens inside Tippe, so its result has to be waiting by then.
    Fragen.DialogErgebnisse = {mrOk};
    Tippe(QStringLiteral("x\r"));
    ASSERT_EQ(Fragen.Dialoge.size(), 1);
    EXPECT_FALSE(Fragen.Dialoge.at(0).EndeS);
    EXPECT_TRUE(Fragen.Dialoge.at(0).Text.endsWith(
        QStringLiteral("Mit der Eingabetaste kann die nächste Trainingsdatei gestartet werden.")));
    // The dialog result moves the selection on at once, but the new file's first line is entered
    // only when Timer1Los fires.
    EXPECT_EQ(Daten.AktivNr(), 1);
    EXPECT_EQ(Anzeige.DatenTitel, QStringLiteral("B-Lektion"));
    ASSERT_TRUE(Timer1Los.Fire());
    EXPECT_EQ(Memo2.Text(), QStringLiteral("y"));

    // Retry keeps the selected file and restarts it through the same timer.
    Fragen.DialogErgebnisse = {mrRetry};
    Tippe(QStringLiteral("y\r"));
    EXPECT_TRUE(Fragen.Dialoge.at(1).EndeS);
    EXPECT_TRUE(
        Fragen.Dialoge.at(1).Text.endsWith(QStringLiteral("Es sind keine weiteren Trainingsdateien vorhanden.")));
    EXPECT_EQ(Daten.AktivNr(), 1);
    ASSERT_TRUE(Timer1Los.Fire()); // the same file again, without the question to continue
    EXPECT_EQ(Lauf->AktivNr(), 0);
    EXPECT_TRUE(Fragen.Gefragt.isEmpty());
}

TEST_F(LaufTest, RestartAsksFirst)
{
    EineDatei({QStringLiteral("a")});
    // One answer is used up per call: the first restart is refused and the second accepted.
    // Accepting only arms the timer; the run itself begins when it fires.
    Fragen.Antworten = {mrNo, mrYes};
    Lauf->MenuAktNeuClick();
    EXPECT_FALSE(Timer1Los.IsActive());
    Lauf->MenuAktNeuClick();
    EXPECT_TRUE(Timer1Los.IsActive());
    EXPECT_EQ(Fragen.Gefragt.first(), QStringLiteral("Soll das Training nochmals gestartet werden?"));
}

TEST_F(LaufTest, ClosingTheAreaDuringARun)
{
    E.ProtokollS = true;
    EineDatei({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    Starten();
    Tippe(QStringLiteral("a\r"));
    // A refusal has to leave both the active line and the open area as they are.
    Fragen.Antworten = {mrNo};
    Lauf->MenuDateiCloseClick();
    EXPECT_EQ(Lauf->AktivNr(), 1);
    EXPECT_EQ(Kategorie.AktivNr(), 0);

    Fragen.Antworten = {mrYes};
    Ausgabe.Ereignisse.clear();
    // Read before the close, because afterwards no file is loaded that could give its name.
    const QString datei = AktuellerDateiname();
    Lauf->MenuDateiCloseClick();
    EXPECT_EQ(Fragen.Gefragt.last(),
              QStringLiteral("Soll das Training abgebrochen und der Bereich geschlossen werden?"));
    // The run stood on index 1, the second line, and that is where it could be resumed.
    EXPECT_EQ(RememberFiles.Find(datei), 1);
    EXPECT_TRUE(tw::test::readFile(Protokolldatei()).endsWith("\r\n\rDas Training wurde vorzeitig beendet!"));
    // The entries go to the log file first and are then removed from memory.
    EXPECT_TRUE(Lauf->Protokoll().Eintraege().isEmpty());
    EXPECT_EQ(Kategorie.AktivNr(), -1);
    EXPECT_EQ(Daten.Count(), 0);
    EXPECT_EQ(Lauf->AktivNr(), -1);
    EXPECT_TRUE(Memo1.Text().isEmpty());
    EXPECT_TRUE(Memo2.Text().isEmpty());
    EXPECT_TRUE(Memo2.ReadOnly());
    EXPECT_TRUE(Anzeige.KategorieTitel.isEmpty());
    EXPECT_TRUE(Anzeige.DatenTitel.isEmpty());
    EXPECT_EQ(Anzeige.Status[0], QStringLiteral("Zeile: 0/0"));
    EXPECT_EQ(Anzeige.Status[1], QStringLiteral("Fehler: 0"));
    EXPECT_EQ(Ausgabe.Toene(), QStringList{QStringLiteral("sClick")}); // not waited for
    EXPECT_EQ(Anzeige.Aktualisiert, 1);
    EXPECT_EQ(Anzeige.FokusZurueck, 1);
    EXPECT_FALSE(Lauf->CloseS());
    // The line went to -1 here as well, but an aborted run must not be reported as a completed
    // one.
    EXPECT_TRUE(Fragen.Dialoge.isEmpty());
}

// Index 0 is where a new run starts anyway, so an entry for it would only cause a needless
// question.
TEST_F(LaufTest, ClosingTheAreaAtTheFirstLineRemembersNothing)
{
    EineDatei({QStringLiteral("a"), QStringLiteral("b")});
    Starten();
    Fragen.Antworten = {mrYes};
    const QString datei = AktuellerDateiname();
    Lauf->MenuDateiCloseClick();
    EXPECT_EQ(RememberFiles.Find(datei), -1);
    EXPECT_EQ(RememberFiles.Count(), 0);
}

TEST_F(LaufTest, ClosingTheAreaWhileAnAudioTextPlays)
{
    // Only the second line has an audio text, so the first can be typed without setting off the
    // callback.
    Bereich({{QStringLiteral("l.txt"), Datei(QStringLiteral("Lektion 1"), {QStringLiteral("a"), QStringLiteral("b")},
                                             {QStringLiteral("a"), QStringLiteral("b {{b.mp3}}")})}});
    Starten();
    Tippe(QStringLiteral("a"));
    Ausgabe.WaehrendMp3 = [this] {
        Fragen.Antworten = {mrYes};
        Lauf->MenuDateiCloseClick(); // a command during the audio text of line 2
    };
    Ausgabe.Ereignisse.clear();
    Tippe(QStringLiteral("\r"));

    EXPECT_EQ(Fragen.Gefragt.size(), 1);
    EXPECT_EQ(Lauf->AktivNr(), -1);
    EXPECT_TRUE(Memo2.ReadOnly());
    EXPECT_TRUE(Memo2.Text().isEmpty());
    EXPECT_TRUE(Lauf->SprechenText().isEmpty());
    EXPECT_FALSE(Timer1SprechenText.IsActive());
    // the close's own click, but no click for the half-entered line
    EXPECT_EQ(Ausgabe.Toene(),
              (QStringList{QStringLiteral("sRichtig!"),
                           QStringLiteral("mp3:") + Dir.filePath(QStringLiteral("Mp3Texte/b.mp3")) + u'!',
                           QStringLiteral("sClick")}));
}

TEST_F(LaufTest, SkippingWhileAnAudioTextPlaysEntersTheNextLineOnce)
{
    E.Modus = mUeberschreiben;
    Bereich({{QStringLiteral("l.txt"), Datei(QStringLiteral("Lektion 1"), {QStringLiteral("a"), QStringLiteral("b")},
                                             {QStringLiteral("a {{a.mp3}}")})}});
    Ausgabe.WaehrendMp3 = [this] { Lauf->MenuAktWeiterZurueckClick(1); };
    Starten();
    EXPECT_EQ(Lauf->AktivNr(), 1);
    EXPECT_EQ(Memo2.Text(), QStringLiteral("b"));
    EXPECT_EQ(Lauf->SprechenText(), QStringLiteral("b"));
    EXPECT_EQ(Ausgabe.Toene().count(QStringLiteral("sClick!")), 1);
    EXPECT_EQ(Lauf->Fehler(), 1);
}

TEST_F(LaufTest, ClosingTheProgramDuringARun)
{
    E.ProtokollS = true;
    EineDatei({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_TRUE(Lauf->FormCloseQuery()); // no line: no question
    EXPECT_TRUE(Fragen.Gefragt.isEmpty());
    Starten();
    Tippe(QStringLiteral("a\r"));

    Fragen.Antworten = {mrNo};
    EXPECT_FALSE(Lauf->FormCloseQuery());
    EXPECT_EQ(Fragen.Gefragt.last(),
              QStringLiteral("Soll das Training abgebrochen und das Programm geschlossen werden?"));
    // Refusing to close must not leave a remembered line behind.
    EXPECT_EQ(RememberFiles.Count(), 0);

    Fragen.Antworten = {mrYes};
    // The query writes the abort note to the log; the list of remembered files is checked on disk
    // after FormClose. Its entry begins with the line index, here 1.
    EXPECT_TRUE(Lauf->FormCloseQuery());
    EXPECT_TRUE(tw::test::readFile(Protokolldatei()).endsWith("\r\n\rDas Training wurde vorzeitig beendet!"));
    Lauf->FormClose();
    EXPECT_TRUE(Lauf->ProgrammEndeS());
    EXPECT_FALSE(Timer1SprechenText.IsActive());
    EXPECT_TRUE(tw::test::readFile(RememberFiles.Filename()).startsWith("1 | "));

    // Started by hand to imitate a timer that is still pending when the program closes.
    Timer1Los.Start();
    Timer1Los.Fire(); // timers do nothing once the program is closing
    EXPECT_EQ(Lauf->AktivNr(), 1);
    EXPECT_FALSE(Timer1Los.IsActive());
}

TEST_F(LaufTest, ProgramClosingWhileAnAudioTextPlaysLeavesTheLineUnentered)
{
    Bereich({{QStringLiteral("l.txt"), Datei(QStringLiteral("Lektion 1"), {QStringLiteral("a"), QStringLiteral("b")},
                                             {QStringLiteral("a"), QStringLiteral("b {{b.mp3}}")})}});
    Starten();
    // Keeps the order of a real close: FormClose follows only when the query agreed.
    Ausgabe.WaehrendMp3 = [this] {
        Fragen.Antworten = {mrYes};
        if (Lauf->FormCloseQuery())
            Lauf->FormClose();
    };
    Tippe(QStringLiteral("a\r"));
    EXPECT_TRUE(Lauf->ProgrammEndeS());
    EXPECT_TRUE(Memo2.ReadOnly());
    EXPECT_EQ(RememberFiles.Find(AktuellerDateiname()), 1);
    EXPECT_FALSE(Timer1SprechenText.IsActive());
    EXPECT_EQ(Ausgabe.Toene().count(QStringLiteral("sClick!")), 1); // only line 1's
}

} // namespace

namespace {

// A course copied from a Windows machine names its audio texts in other letter case and with
// backslashes: each line still plays the file as it lies on disk.
TEST_F(LaufTest, WindowsKursSpieltSeineAudiotexte)
{
    const QString kurs = tw::test::sourceDir() + QStringLiteral("/tests/content/fixtures/windows-kurs");
    Kategorie.Load(kurs + QStringLiteral("/Trainingstexte"), QStringLiteral("*.kat"));
    ASSERT_EQ(Kategorie.Count(), 2);
    Daten.Mp3Ordner = kurs + QStringLiteral("/Mp3Texte");
    QStringList gespielt;
    // Plays every line of every file in both categories and collects the audio paths in course
    // order.
    for (int k = 0; k < Kategorie.Count(); ++k) {
        Kategorie.SetAktivNr(k);
        Daten.Load(Kategorie.Get(k).Path, QStringLiteral("*.txt *.rtf"));
        for (int d = 0; d < Daten.Count(); ++d) {
            Daten.SetAktivNr(d);
            Ausgabe.Ereignisse.clear();
            Starten();
            for (int z = 1; z < int(Daten.Get(d).Daten.size()); ++z)
                Lauf->SetAktivNr(z);
            // Lines without audio are left out. From "mp3:/x/a.mp3!" the first 4 characters and
            // the closing wait mark are cut, which leaves "/x/a.mp3".
            for (const QString &e : Ausgabe.Toene())
                if (e.startsWith(QStringLiteral("mp3:")) && e != QStringLiteral("mp3:!"))
                    gespielt << e.mid(4).chopped(1);
        }
    }
    const QString mp3 = kurs + QStringLiteral("/Mp3Texte/");
    // The paths must have the spelling found on disk, including mixed case such as "Strasse.Mp3",
    // since Linux file names are case-sensitive.
    EXPECT_EQ(gespielt, (QStringList{mp3 + "grundreihe-01.mp3", mp3 + "worte/GRUESSE.MP3", mp3 + "Strasse.Mp3",
                                     mp3 + "briefe/OMA.MP3"}));
}

} // namespace
