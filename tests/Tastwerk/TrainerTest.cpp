// The trainer's core on fakes, without a window: the start questions, choosing area and file,
// taking the options, the speaking rules and the key hints.
#include "FakeClock.h"
#include "FakeRegistry.h"
#include "FakeScreenReaders.h"
#include "FakeShell.h"
#include "FakeSound.h"
#include "FakeVoices.h"
#include "FakeWindowSystem.h"
#include "KwShell.h"
#include "KwSpeech.h"
#include "TestSupport.h"
#include "TrainerC.h"
#include "fake/FakeSprachPlattform.h"
#include "fake/FakeTextFeld.h"
#include "fake/FakeTimer.h"
#include "fake/FakeTrainerDienste.h"
#include "fake/FakeTrainerFenster.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a lesson file: the title, then each line twice, because a pair of file lines makes one
// line to type. The title «Lektion 1» with fjf and dk gives Lektion 1, fjf, fjf, dk, dk, and a run
// over it ends after two lines.
QByteArray Datei(const QString &titel, const QStringList &zeilen)
{
    QString text = titel + u'\n';
    for (const QString &z : zeilen)
        text += z + u'\n' + z + u'\n';
    return text.toUtf8();
}

// Runs the trainer core on a small program folder of its own. The order of the members matters:
// Trainer comes last and is destroyed first, while the services, fields, timers and dialogs it was
// given still exist. Both fields get the address of the same Fokus, so at most one of them has the
// focus.
class TrainerKern : public ::testing::Test, protected TFakeTrainerDienste
{
protected:
    TFakeSprachPlattform Sprache;
    // These three name parts of Sprache and are bound during construction, so Sprache has to be
    // declared before them.
    TFakeVoiceState &Stimmen = Sprache.Stimmen;
    TSpeechPlatform &Platform = Sprache.Platform;
    TFakeScreenReaderProbe &Probe = Sprache.Probe;
    ITextFeld *Fokus = nullptr;
    TFakeTextFeld Memo1{&Fokus};
    TFakeTextFeld Memo2{&Fokus};
    TFakeTimer Timer1Los;
    TFakeTimer Timer1SprechenText;
    TFakeTrainerFenster Fenster;
    TFakeTrainerDialoge Dialoge;
    std::unique_ptr<TTrainerDienste> Dienste;
    std::unique_ptr<TTrainer> Trainer;

    // Prepares the files but no trainer; tests call Starten themselves, after changing files or
    // stored values where they need to. From 01.kat come the title Grundkurs and the folder Basis
    // with two lessons.
    void SetUp() override
    {
        tw::test::writeFile(Dir, QStringLiteral("prog/Tastwerk"), "");
        tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/01.kat"), "0 Grundkurs\n1 Basis\n");
        tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/Basis/a.txt"),
                            Datei(QStringLiteral("Lektion 1"), {QStringLiteral("fjf"), QStringLiteral("dk")}));
        tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/Basis/b.txt"),
                            Datei(QStringLiteral("Lektion 2"), {QStringLiteral("dk")}));
        tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/02.kat"), "0 Leer\n1 Leer\n");
        // The second area has a folder without a lesson, for the paths on which no file can be
        // chosen.
        QDir(Dir.path()).mkpath(QStringLiteral("prog/Trainingstexte/Leer"));
        Shell.Folders[CSIDL_APPDATA] = Dir.filePath(QStringLiteral("appdata")) + u'/';
        Shell.Folders[CSIDL_PERSONAL] = Dir.filePath(QStringLiteral("docs")) + u'/';
        Sprache.MitBildschirmleser();
        // The callbacks look up Trainer when they fire, not here, where it is still empty. They
        // stay valid when Starten puts a new trainer in its place.
        Timer1Los.OnTimeout = [this] { Trainer->Lauf().Timer1LosTimer(); };
        Timer1SprechenText.OnTimeout = [this] { Trainer->Timer1SprechenTextTimer(); };
    }

    // As the program starts: the core, its window's parts, the areas, then the settings.
    void Starten()
    {
        // The old trainer has to go before the services it was built on are replaced below.
        // Registry, files, timers and dialogs stay, so a second Starten acts like a restart of the
        // program, and tests stop timers and clear dialog lists themselves.
        Trainer.reset();
        Ordner = OrdnerBerechnen(Shell, Dir.filePath(QStringLiteral("prog/Tastwerk")));
        Dienste = DiensteMachen(Platform);
        Trainer = std::make_unique<TTrainer>(*Dienste);
        Trainer->FensterAnschliessen({.Memo1 = Memo1,
                                      .Memo2 = Memo2,
                                      .Fenster = Fenster,
                                      .Timer1Los = Timer1Los,
                                      .Timer1SprechenText = Timer1SprechenText,
                                      .Dialoge = Dialoge});
        Trainer->LoadKatThread();
        // The areas are read on another thread. A stored area and file can only be matched with
        // areas already loaded, so the settings wait for it.
        Trainer->WarteAufKategorien();
        Trainer->EinstellungenLaden();
    }

    // Started on the first line of the first file of the first area.
    void AufErsterZeile()
    {
        Starten();
        Dialoge.Antworten = {mrYes};
        Dialoge.Listen = {0, 0};
        Trainer->StartFragen();
        ASSERT_TRUE(Timer1Los.Fire());
        ASSERT_EQ(Trainer->Lauf().AktivNr(), 0);
    }

    void Speichern(const char *name, const QString &text)
    {
        Registry.OpenKey(RegistrySettingsKey, true)->WriteString(QString::fromLatin1(name), text);
    }

    std::optional<quint32> Gespeichert(const char *name)
    {
        // A missing key and a missing value both come back empty, so a test can tell «not stored»
        // from a stored 0.
        const auto key = Registry.OpenKey(RegistrySettingsKey, false);
        return key ? key->ReadDWord(QString::fromLatin1(name)) : std::nullopt;
    }

    // The entries keep their order, so a test can search for a phrase or compare the positions of
    // two.
    QString Gesagt() const { return Stimmen.Log.join(u'|'); }
};

TEST_F(TrainerKern, StartFragenNachDemGespeichertenStand)
{
    // Each row stores an area and a file, starts the program and answers Yes. The less of the
    // stored choice still exists, the more is asked: area and file, the file alone, or just
    // whether to start.
    struct Case
    {
        const char *name;
        QString bereich, datei;
        QString frage;
        QStringList listen; // the lists a Yes opens
        bool losS;          // a Yes starts the run at once
    };
    const Case cases[] = {
        {"nothing stored",
         {},
         {},
         QStringLiteral("Willst du jetzt einen Trainingsbereich und eine -datei wählen?"),
         {QStringLiteral("Trainingsbereich wählen"), QStringLiteral("Trainingsdatei wählen")},
         true},
        {"area gone",
         QStringLiteral("99.kat"),
         QStringLiteral("a.txt"),
         QStringLiteral("Willst du jetzt einen Trainingsbereich und eine -datei wählen?"),
         {QStringLiteral("Trainingsbereich wählen"), QStringLiteral("Trainingsdatei wählen")},
         true},
        {"area without its file",
         QStringLiteral("01.kat"),
         QStringLiteral("weg.txt"),
         QStringLiteral("Willst du jetzt eine Trainingsdatei wählen?"),
         {QStringLiteral("Trainingsdatei wählen")},
         true},
        {"area and file",
         QStringLiteral("01.kat"),
         QStringLiteral("b.txt"),
         QStringLiteral("Soll das Training sofort gestartet werden?"),
         {},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Registry, timers and dialogs live through the whole loop, so each pass first wipes what
        // the one before left: stored names, a running Timer1Los, recorded questions and list
        // titles.
        Registry.DeleteKey(RegistrySettingsKey);
        Speichern("KategorieFilename", c.bereich);
        Speichern("DatenFilename", c.datei);
        Starten();
        Timer1Los.Stop();
        Dialoge.Gefragt.clear();
        Dialoge.Listentitel.clear();
        Dialoge.Antworten = {mrYes};
        // Two picks are ready in each row, though a row may need one or none; assigning them anew
        // drops those left over.
        Dialoge.Listen = {0, 0};
        Trainer->StartFragen();
        EXPECT_EQ(Dialoge.Gefragt, QStringList(c.frage));
        EXPECT_EQ(Dialoge.Listentitel, c.listen);
        EXPECT_EQ(Timer1Los.IsActive(), c.losS);
    }
    // The stored file's title is shown before any question.
    EXPECT_EQ(Fenster.Anzeige.KategorieTitel, QStringLiteral("Grundkurs"));
    EXPECT_EQ(Fenster.Anzeige.DatenTitel, QStringLiteral("Lektion 2"));

    // No: no line, no error count.
    Starten();
    // The registry still holds the last row, 01.kat and b.txt, so the question answered with No is
    // whether to start at once.
    Timer1Los.Stop();
    Dialoge.Antworten = {mrNo};
    Trainer->StartFragen();
    EXPECT_FALSE(Timer1Los.IsActive());
    EXPECT_EQ(Trainer->Lauf().AktivNr(), -1);
}

TEST_F(TrainerKern, BereichUndDateiWaehlen)
{
    AufErsterZeile();
    EXPECT_EQ(Fenster.Anzeige.KategorieTitel, QStringLiteral("Grundkurs"));
    EXPECT_EQ(Fenster.Anzeige.DatenTitel, QStringLiteral("Lektion 1"));

    // An area without files says so and leaves no file.
    Dialoge.Listen = {1};
    // Pick 1 is the area Leer. One pick is enough, as no file list opens for it, and the title of
    // the lesson chosen before has to disappear.
    Trainer->BereichWaehlen();
    EXPECT_EQ(Dialoge.Informationen, QStringList(QStringLiteral("Es wurde keine Trainingsdatei gefunden!")));
    EXPECT_EQ(Fenster.Anzeige.KategorieTitel, QStringLiteral("Leer"));
    EXPECT_EQ(Fenster.Anzeige.DatenTitel, QString());
    // The title then opens the file list of that area, not the area list.
    Dialoge.Listentitel.clear();
    // With no files to list, the click ends in the same message, now the second one. An area list
    // would have left its title in Listentitel.
    Trainer->TitelGeklickt();
    EXPECT_TRUE(Dialoge.Listentitel.isEmpty());
    EXPECT_EQ(Dialoge.Informationen.size(), 2);

    // A cancelled list keeps what was chosen.
    Dialoge.Listen = {0, -1};
    // 0 takes the area Grundkurs and -1 cancels the file list that follows, so the area changes
    // while no file is chosen.
    Trainer->BereichWaehlen();
    EXPECT_EQ(Trainer->Daten.AktivNr(), -1);
    EXPECT_EQ(Fenster.Anzeige.DatenTitel, QString());

    // Closing stores area and file by name.
    Dialoge.Listen = {1};
    Trainer->DateiWaehlen();
    Trainer->Schliessen();
    const auto key = Registry.OpenKey(RegistrySettingsKey, false);
    ASSERT_TRUE(key);
    // Only the file name is compared, so a folder in front of the stored value makes no
    // difference. A missing value becomes an empty name and fails the comparison.
    EXPECT_EQ(QFileInfo(key->ReadString(QStringLiteral("KategorieFilename")).value_or(QString())).fileName(),
              QStringLiteral("01.kat"));
    EXPECT_EQ(QFileInfo(key->ReadString(QStringLiteral("DatenFilename")).value_or(QString())).fileName(),
              QStringLiteral("b.txt"));
}

TEST_F(TrainerKern, OhneBereicheMeldetDieWahlDasFehlen)
{
    // Done before the start, because Starten is where the areas are read.
    QDir(Dir.filePath(QStringLiteral("prog/Trainingstexte"))).removeRecursively();
    Starten();
    Trainer->BereichWaehlen();
    EXPECT_EQ(Dialoge.Informationen, QStringList(QStringLiteral("Es wurde kein Trainingsbereich gefunden!")));
    EXPECT_TRUE(Dialoge.Listentitel.isEmpty());
}

TEST_F(TrainerKern, OptionenGeltenSofortUndWerdenGespeichert)
{
    AufErsterZeile();
    // The window has been laid out before, so only a rise of this count shows that the options did
    // it again.
    const int eingerichtet = Fenster.Eingerichtet;
    TEinstellungen neu = Trainer->Einst();
    neu.Modus = mNachtippen;
    neu.ProtokollS = true;
    neu.Sapi = sapiEin;
    neu.Stimme = QStringLiteral("Anna");
    // Stopped first, so that the Fire further down counts for the options and not for the line
    // entry before them.
    Timer1SprechenText.Stop();
    Trainer->OptionenUebernehmen(neu);
    EXPECT_EQ(Trainer->Modus(), mNachtippen);
    EXPECT_EQ(Trainer->Lauf().Modus(), mNachtippen);
    EXPECT_GT(Fenster.Eingerichtet, eingerichtet) << "the window lays out the new mode";
    // Read back while the trainer is still open: taking the options stores them, without waiting
    // for Schliessen.
    EXPECT_EQ(Gespeichert("Modus"), quint32(mNachtippen));
    EXPECT_EQ(Gespeichert("Protokoll"), 1u);
    EXPECT_EQ(Trainer->Lauf().AktivNr(), 0) << "the line is entered again";
    // The line is spoken under the new settings.
    ASSERT_TRUE(Timer1SprechenText.Fire());
    EXPECT_TRUE(Gesagt().contains(QStringLiteral("fjf"))) << Gesagt().toStdString();
}

// With a screen reader and nothing stored about speech, the lines go through it for this session
// only; taking the options stores the choice.
TEST_F(TrainerKern, BildschirmleserSprichtNurFuerDieseSitzung)
{
    // The reader has to be running before Starten, because the settings that depend on it are
    // loaded there.
    Probe.Running = true;
    Starten();
    EXPECT_EQ(Trainer->Einst().Sapi, sapiEin);
    EXPECT_EQ(Trainer->Einst().Stimme, ScreenReaderToken);
    // Closing stores the mode but leaves Sapi out. A stored value would turn the choice made for
    // one session into a lasting one.
    Trainer->Schliessen();
    EXPECT_TRUE(Gespeichert("Modus").has_value());
    EXPECT_FALSE(Gespeichert("Sapi").has_value());

    Starten();
    // The settings go back unchanged; taking them is enough to make the session's choice a stored
    // one.
    Trainer->OptionenUebernehmen(Trainer->Einst());
    EXPECT_EQ(Gespeichert("Sapi"), quint32(sapiEin));

    // A stored "Keine" is kept although the screen reader runs.
    Registry.OpenKey(RegistrySettingsKey, true)->WriteDWord(QStringLiteral("Sapi"), sapiAus);
    // With Stimme gone, the stored Sapi is the only word on speech that is left, and it alone must
    // outweigh the running screen reader.
    Registry.OpenKey(RegistrySettingsKey, true)->DeleteValue(QStringLiteral("Stimme"));
    Starten();
    EXPECT_EQ(Trainer->Einst().Sapi, sapiAus);
}

TEST_F(TrainerKern, SprechenNachDenRegeln)
{
    AufErsterZeile();
    TEinstellungen e = Trainer->Einst();
    e.Stimme = QStringLiteral("Anna");
    e.Sapi = sapiEin;
    Trainer->OptionenUebernehmen(e);
    Stimmen.Log.clear();
    ASSERT_TRUE(Timer1SprechenText.Fire());
    EXPECT_TRUE(Gesagt().contains(QStringLiteral("speak fjf"))) << Gesagt().toStdString();

    // On request only: entering the line says nothing, the commands speak.
    e.Sapi = sapiBedarf;
    Trainer->OptionenUebernehmen(e);
    Stimmen.Log.clear();
    // Fired without an assertion, since the point is only that no line is spoken, whether or not
    // the timer was running.
    Timer1SprechenText.Fire();
    EXPECT_FALSE(Gesagt().contains(QStringLiteral("speak"))) << Gesagt().toStdString();
    EXPECT_TRUE(Trainer->Sprechbar(false));
    EXPECT_FALSE(Trainer->Sprechbar(true)) << "nothing to speak while the input field is locked";
    // Function 3 spells the line with the German spelling alphabet: f, j, f become Friedrich,
    // Jürgen, Friedrich.
    Trainer->SprachFunktion(3);
    EXPECT_TRUE(Gesagt().contains(QStringLiteral("Friedrich Jürgen Friedrich"))) << Gesagt().toStdString();

    // A wrong line: the sentence about it first, then the line, and the status line shows it.
    e.Sapi = sapiEin;
    Trainer->OptionenUebernehmen(e);
    Stimmen.Log.clear();
    // Plays the window's part for each key: first the key code, then the character. Qt numbers its
    // letter keys like the capital letters, hence toUpper. A character that does not come back
    // null is one the field inserts itself, so the test does that here. The line is fjf, so the k
    // makes it wrong.
    for (QChar c : QStringLiteral("fkf\r")) {
        int key = c == u'\r' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        Trainer->Lauf().Memo2KeyDown(key);
        QChar zeichen = c;
        Trainer->Lauf().MemosKeyPress(TagEingabe, zeichen);
        if (!zeichen.isNull())
            Memo2.Einfuegen(zeichen);
    }
    ASSERT_TRUE(Timer1SprechenText.Fire());
    EXPECT_EQ(Fenster.FehlerSaetze, 1);
    EXPECT_FALSE(Trainer->FehlerSatz().isEmpty());
    const QString gesagt = Gesagt();
    // The learner has to hear what went wrong before the line is repeated, so the two positions in
    // the log are compared.
    EXPECT_LT(gesagt.indexOf(Trainer->FehlerSatz()), gesagt.indexOf(QStringLiteral("speak fjf")))
        << gesagt.toStdString();

    // Without a voice nothing speaks.
    e.Stimme.clear();
    // Sapi is still sapiEin here; the empty voice alone is enough to rule out speech.
    Trainer->OptionenUebernehmen(e);
    EXPECT_FALSE(Trainer->Sprechbar(false));
}

TEST_F(TrainerKern, TastenhinweiseFolgenDemStand)
{
    // One letter per shortcut keeps the expected texts short and shows which commands are offered
    // at each stage.
    const TKurztastenTexte tasten{.Bereich = QStringLiteral("B"),
                                  .Datei = QStringLiteral("D"),
                                  .Neu = QStringLiteral("N"),
                                  .Weiter = QStringLiteral("W"),
                                  .Zurueck = QStringLiteral("Z")};
    Starten();
    EXPECT_EQ(Trainer->Tastenhinweise(tasten), QStringLiteral("B=Bereich wählen"));
    // The area is chosen and the file list cancelled, so D joins B. Once a file is chosen too, B
    // drops out and N comes in.
    Dialoge.Listen = {0, -1};
    Trainer->BereichWaehlen();
    EXPECT_EQ(Trainer->Tastenhinweise(tasten), QStringLiteral("B=Bereich wählen; D=Datei wählen"));
    Dialoge.Listen = {0};
    Trainer->DateiWaehlen();
    EXPECT_EQ(Trainer->Tastenhinweise(tasten), QStringLiteral("D=Datei wählen; N=Nochmals starten"));
    ASSERT_TRUE(Timer1Los.Fire());
    EXPECT_EQ(Trainer->Tastenhinweise(tasten), QStringLiteral("W=Überspringen"));
    Trainer->Lauf().SetAktivNr(1);
    EXPECT_EQ(Trainer->Tastenhinweise(tasten), QStringLiteral("W=Überspringen; Z=Vorhergehende"));
}

} // namespace

// A run's figures reach the completion dialog, the voice and the "speak the figures" command;
// the finished lines are stored, read back for the progress window and turned into a drill that
// the area list shows at once.
TEST_F(TrainerKern, FortschrittAusDemLauf)
{
    AufErsterZeile();
    TEinstellungen e = Trainer->Einst();
    e.Stimme = QStringLiteral("Anna");
    e.Sapi = sapiEin;
    Trainer->OptionenUebernehmen(e);
    EXPECT_EQ(Trainer->KennzahlenSatz(), QStringLiteral("Noch keine Zeile getippt"));

    // Types a text as the window would, with 400 ms of fake time before each key. That gives the
    // run a duration from which a tempo can be worked out: 60000 / 400 = 150 keys a minute.
    const auto tippen = [this](const QString &text) {
        for (QChar c : text) {
            Clock.Advance(400);
            int key = c == u'\r' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
            Trainer->Lauf().Memo2KeyDown(key);
            QChar zeichen = c;
            Trainer->Lauf().MemosKeyPress(TagEingabe, zeichen);
            if (!zeichen.isNull())
                Memo2.Einfuegen(zeichen);
        }
    };
    // The first line is typed wrong, then right. The k in place of j is the mistake the figures
    // must name as «k statt j».
    tippen(QStringLiteral("fkf\r"));
    Timer1SprechenText.Fire();
    // tippen inserts the characters that do not come back null, so the field is emptied by hand
    // before the line is typed again.
    Memo2.SetText(QString());
    tippen(QStringLiteral("fjf\r"));
    Timer1SprechenText.Fire();
    // Cleared after the timer has fired, so the sentence found in the log comes from the command
    // and not from the line.
    Stimmen.Log.clear();
    Trainer->KennzahlenSprechen();
    const QString satz = Trainer->KennzahlenSatz();
    EXPECT_TRUE(satz.contains(QStringLiteral("Anschläge pro Minute"))) << satz.toStdString();
    EXPECT_TRUE(satz.contains(QStringLiteral("k statt j"))) << satz.toStdString();
    EXPECT_TRUE(Gesagt().contains(satz)) << Gesagt().toStdString();

    Memo2.SetText(QString());
    // dk is the last line of the lesson, so its Enter ends the run and opens the completion
    // dialog.
    tippen(QStringLiteral("dk\r"));
    ASSERT_FALSE(Dialoge.Dialoge.isEmpty()) << "no completion dialog";
    const QString text = Dialoge.Dialoge.last().Text;
    EXPECT_TRUE(text.contains(QStringLiteral("Tempo: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fehler auf 100 Anschläge: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Am häufigsten: k statt j"))) << text.toStdString();
    EXPECT_TRUE(Gesagt().contains(Trainer->KennzahlenSatz())) << "the voice says the figures as the dialog opens";

    QVector<TLaufSumme> laeufe, tage;
    QString fehler;
    // Reads the stored lines back. Three Enters were typed, but the run counts 2 lines, both
    // right; the wrong k survives only in FalscheAnschlaege.
    ASSERT_TRUE(Trainer->FortschrittLesen(laeufe, tage, fehler)) << fehler.toStdString();
    ASSERT_EQ(laeufe.size(), 1);
    EXPECT_EQ(laeufe[0].Zeilen, 2) << "a wrong Enter belongs to its line's attempt";
    EXPECT_EQ(laeufe[0].RichtigeZeilen, 2);
    EXPECT_GT(laeufe[0].FalscheAnschlaege, 0);
    EXPECT_EQ(laeufe[0].Datei, QStringLiteral("Lektion 1"));
    EXPECT_EQ(tage.size(), 1);

    // The title is kept and not the number, because the drill brings a new area into the list and
    // numbers may shift.
    const QString bereich = Trainer->Kategorie.Items(Trainer->Kategorie.AktivNr()).Titel;
    // The word lists are read on their own thread: the command returns at once and the sentence
    // comes once they are there.
    QString bestaetigt;
    Trainer->UebungAusMeinenFehlern([&](const QString &s) { bestaetigt = s; });
    EXPECT_TRUE(bestaetigt.isEmpty()) << "the window's thread waited for the word lists";
    // The sentence reaches this thread through its event loop, which GoogleTest does not run, so
    // the test has to turn it. After 60000 ms the deadline ends the wait, and a missing answer
    // becomes a failure instead of a hang.
    for (QDeadlineTimer frist(60000); bestaetigt.isEmpty() && !frist.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_FALSE(bestaetigt.isEmpty()) << "no drill within a minute";
    EXPECT_TRUE(bestaetigt.startsWith(QStringLiteral("Übung gespeichert in Meine Übungen")))
        << bestaetigt.toStdString();
    EXPECT_TRUE(Gesagt().contains(bestaetigt));
    // The area is searched by title, as its place in the list is not fixed; -1 stands for not
    // found.
    int meine = -1;
    for (int i = 0; i < Trainer->Kategorie.Count(); ++i)
        if (Trainer->Kategorie.Items(i).Titel == QStringLiteral("Meine Übungen"))
            meine = i;
    EXPECT_GE(meine, 0);
    EXPECT_EQ(Trainer->Kategorie.Items(Trainer->Kategorie.AktivNr()).Titel, bereich) << "the chosen area stays chosen";

    // In "Meine Übungen", on its first drill: the next drill is in the file list at once, and the
    // drill being typed stays chosen on its line.
    Dialoge.Listen = {meine, 0};
    Trainer->BereichWaehlen();
    ASSERT_TRUE(Timer1Los.Fire());
    ASSERT_EQ(Trainer->Daten.Count(), 1);
    // The file name identifies this drill later, when a second one is in the list and the numbers
    // may differ.
    const QString erste = Trainer->Daten.Items(0).Filename;
    Memo2.SetText(QString());
    // The text of a drill is not known beforehand, so its first line is read from the loaded file
    // and typed back exactly.
    const QString zeile = Trainer->Daten.Items(0).Daten.at(0).B;
    tippen(zeile + u'\r');
    ASSERT_EQ(Trainer->Lauf().AktivNr(), 1);
    QString zweite;
    // No event loop is needed this time: the callback has to run before the call returns.
    Trainer->UebungAusMeinenFehlern([&](const QString &s) { zweite = s; });
    EXPECT_TRUE(zweite.startsWith(QStringLiteral("Übung gespeichert"))) << "lists already read: at once";
    ASSERT_EQ(Trainer->Daten.Count(), 2);
    EXPECT_TRUE(Trainer->Daten.TitelTextString().contains(QStringLiteral("Nummer 2")))
        << Trainer->Daten.TitelTextString().toStdString();
    EXPECT_EQ(Trainer->Daten.Items(Trainer->Daten.AktivNr()).Filename, erste);
    // The file list has grown in the middle of a run, and the learner must still be on the second
    // line of the same drill.
    EXPECT_EQ(Trainer->Lauf().AktivNr(), 1);
}

// The speech menu's rule over the states a learner meets: a line to speak, something typed,
// the input field locked, no voice.
TEST_F(TrainerKern, SprachmenueFolgtDemStand)
{
    AufErsterZeile();
    TEinstellungen e = Trainer->Einst();
    e.Stimme = QStringLiteral("Anna");
    e.Sapi = sapiBedarf;
    Trainer->OptionenUebernehmen(e);
    // Puts the six flags into one list, so a failed check shows them all side by side.
    const auto freigaben = [this](bool gesperrt) {
        const TSprachFreigaben f = Trainer->SprachFreigaben(gesperrt);
        return QList<bool>{f.Stoppen,
                           f.TextSprechen,
                           f.TextBuchstabieren,
                           f.GeschriebenesSprechen,
                           f.GeschriebenesBuchstabieren,
                           f.AudioWiederholen};
    };
    //                  Stoppen, Text sprechen/buchstabieren, Geschriebenes sprechen/buchstabieren, Audio
    EXPECT_EQ(freigaben(false), QList<bool>({true, true, true, false, false, false}));
    // A locked input field switches off all six, even stopping.
    EXPECT_EQ(freigaben(true), QList<bool>({false, false, false, false, false, false}));
    int taste = Qt::Key_F;
    Trainer->Lauf().Memo2KeyDown(taste);
    // One f without Enter is enough to allow speaking and spelling what was typed.
    QChar f = u'f';
    Trainer->Lauf().MemosKeyPress(TagEingabe, f);
    ASSERT_EQ(Trainer->Lauf().GeschriebenText(), QStringLiteral("f"));
    EXPECT_EQ(freigaben(false), QList<bool>({true, true, true, true, true, false}));
    e.Stimme.clear();
    Trainer->OptionenUebernehmen(e);
    // The mode is the same that allowed five commands a moment ago; without a voice none is left.
    EXPECT_EQ(freigaben(false), QList<bool>({false, false, false, false, false, false}));
}

// Exploring the keyboard names itself in the mode and key-hint fields; an explained mistake
// stands in the key-hint field; the other fields always show the run's text.
TEST_F(TrainerKern, StatusfelderZeigenErkundenUndFehlersatz)
{
    AufErsterZeile();
    // Asks for all four fields and passes «Lauf 0» to «Lauf 3» as the run's own texts, so a field
    // that comes back different has been taken over by something else.
    const auto felder = [this] {
        QStringList s;
        for (int i = 0; i < 4; ++i)
            s << Trainer->StatusText(i, QStringLiteral("Lauf %1").arg(i), QStringLiteral("Strg+T"));
        return s;
    };
    EXPECT_EQ(felder(), QStringList({"Lauf 0", "Lauf 1", "Lauf 2", "Lauf 3"}));
    Trainer->ErkundenUmschalten();
    // The shortcut given to StatusText reappears in the hint, next to the double Esc.
    EXPECT_EQ(felder(),
              QStringList({"Lauf 0", "Lauf 1", "Modus: Tastatur erkunden", "Esc Esc oder Strg+T=Erkunden beenden"}));
    Trainer->ErkundenUmschalten();

    TEinstellungen e = Trainer->Einst();
    e.Stimme = QStringLiteral("Anna");
    e.Sapi = sapiEin;
    Trainer->OptionenUebernehmen(e);
    // The same wrong line as in the speech test: k for j, then Enter.
    for (QChar c : QStringLiteral("fkf\r")) {
        int key = c == u'\r' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        Trainer->Lauf().Memo2KeyDown(key);
        QChar zeichen = c;
        Trainer->Lauf().MemosKeyPress(TagEingabe, zeichen);
        if (!zeichen.isNull())
            Memo2.Einfuegen(zeichen);
    }
    ASSERT_TRUE(Timer1SprechenText.Fire());
    ASSERT_FALSE(Trainer->FehlerSatz().isEmpty());
    EXPECT_EQ(felder(), QStringList({"Lauf 0", "Lauf 1", "Lauf 2", Trainer->FehlerSatz()}));
    // Field 3 has three claimants. Exploring wins over the sentence about a mistake, and that
    // sentence wins over the run's text.
    Trainer->ErkundenUmschalten();
    EXPECT_EQ(felder().at(3), QStringLiteral("Esc Esc oder Strg+T=Erkunden beenden")) << "exploring comes first";
}

// The file menu's mark and command: a launcher on the desktop is created, then removed again.
TEST_F(TrainerKern, DesktopVerknuepfungUmschalten)
{
    // Set before Starten, which works out the folders from Shell.
    Shell.Folders[CSIDL_DESKTOP] = Dir.filePath(QStringLiteral("desktop")) + u'/';
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("desktop")));
    Starten();
    const QString link = Dir.filePath(QStringLiteral("desktop/Tastwerk.desktop"));
    EXPECT_FALSE(Trainer->DesktopVerknuepfungDa());
    Trainer->DesktopVerknuepfungUmschalten();
    ASSERT_TRUE(QFileInfo::exists(link));
    EXPECT_TRUE(Trainer->DesktopVerknuepfungDa());
    // The launcher has to name the program with its full path. The file is compared as bytes,
    // hence toUtf8.
    EXPECT_TRUE(tw::test::readFile(link).contains(Dir.filePath(QStringLiteral("prog/Tastwerk")).toUtf8()));
    // The command goes by the current state: with the launcher present, the same call removes it.
    Trainer->DesktopVerknuepfungUmschalten();
    EXPECT_FALSE(QFileInfo::exists(link));
    EXPECT_FALSE(Trainer->DesktopVerknuepfungDa());
}
