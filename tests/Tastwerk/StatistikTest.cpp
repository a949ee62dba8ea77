// Measuring lines: the alignment of typed and template text, typing time, the figures and
// the sentence that says them, and the run's sums as the training run collects them.
#include "KennzahlenC.h"
#include "LaufFixture.h"
#include "ShippedTable.h"
#include "StatistikAbfrageC.h"
#include "StatistikSpeicherC.h"
#include "ZeilenAbgleichC.h"

namespace {

// Differences in short: "r>e" typed r for e, "-u" u missing, "+x" x extra, "d~D" case only.
std::string Kurz(const QVector<TAbweichung> &liste)
{
    // The parts keep the order of the list and are joined by one blank. A missing blank is itself
    // a blank after the minus, which is why the expected text for "Der" against "Der Hund" begins
    // with "-", two blanks and "-H".
    QStringList teile;
    for (const TAbweichung &a : liste) {
        switch (a.Art) {
        case aFalsch:
            teile << QString(a.Getippt) + u'>' + a.Erwartet;
            break;
        case aFehlt:
            teile << u'-' + QString(a.Erwartet);
            break;
        case aZuViel:
            teile << u'+' + QString(a.Getippt);
            break;
        case aGrossKlein:
            teile << QString(a.Getippt) + u'~' + a.Erwartet;
            break;
        }
    }
    return teile.join(u' ').toStdString();
}

// One comparison and its expected outcome. The number of wrong strokes is given separately from
// the differences because the two need not agree: a missing end is several differences but one
// mistake.
struct AbgleichFall
{
    const char *getippt;
    const char *soll;
    bool grossKlein;
    const char *abweichungen;
    int falsch;
};

// Where two readings cost the same, the table fixes which one wins. "Dre" for "Der" could be one
// letter extra and one missing, or two letters replaced; both cost 2, and the replacements are
// expected. The last row adds both kinds of mistake: x for u is 1 and the missing full stop at the
// end is 1, so 2.
const AbgleichFall kAbgleich[] = {
    {"Der Hund", "Der Hund", true, "", 0},
    {"Drr Hund", "Der Hund", true, "r>e", 1},
    {"Hnd", "Hund", true, "-u", 1},
    {"Huund", "Hund", true, "+u", 1},
    {"Dre Hund", "Der Hund", true, "r>e e>r", 2},
    {"der Hund", "Der Hund", true, "d~D", 1},
    {"der Hund", "Der Hund", false, "", 0},
    {"Dwr", "DER", false, "w>e", 1}, // without case, keys are named in lower case
    {"Tur", "Tür", true, "u>ü", 1},
    {"Der  Hund", "Der Hund", true, "+ ", 1},
    {"Der Hnd bellt.", "Der Hund bellt", true, "-u +.", 2},
    // the missing end of a line sent too early is one mistake, the early Enter
    {"Der", "Der Hund", true, "-  -H -u -n -d", 1},
    {"Hund", "Hund.", true, "-.", 1},
    {"", "ab", true, "-a -b", 1},
    {"Hxnd", "Hund.", true, "x>u -.", 2},
};

TEST(ZeilenAbgleich, FindsTheSmallestSetOfDifferences)
{
    for (const AbgleichFall &f : kAbgleich) {
        SCOPED_TRACE(std::string(f.getippt) + " / " + f.soll);
        // The texts are UTF-8, where ü takes two bytes. Converted first, it is one character and
        // so one difference.
        const QString soll = QString::fromUtf8(f.soll);
        const QVector<TAbweichung> a = ZeileAbgleichen(QString::fromUtf8(f.getippt), soll, f.grossKlein);
        EXPECT_EQ(Kurz(a), f.abweichungen);
        // The template's length is passed so that missing characters reaching its end can be told
        // from those in the middle. "Der" for "Der Hund" lacks positions 3 to 7, five differences
        // that count once; the u missing in "Hnd" is followed by typed letters.
        EXPECT_EQ(FalscheAnschlaege(a, soll.size()), f.falsch);
    }
}

// Typed and template text drift apart after a missing or extra letter, so the template is the
// common measure. The x stands at index 1, and the six characters from index 4 to 9 are missing,
// which makes 7 differences, the last at the final t.
TEST(ZeilenAbgleich, PositionsPointIntoTheTemplate)
{
    const QVector<TAbweichung> a = ZeileAbgleichen(QStringLiteral("Hxnd"), QStringLiteral("Hund bellt"), true);
    ASSERT_EQ(a.size(), 7);
    EXPECT_EQ(a.first().Position, 1);
    EXPECT_EQ(a.last().Position, 9);
}

// Events on the time line of one line: k key, b speaking begins, e speaking ends.
struct Ereignis
{
    char art;
    // Only distances between events matter, so a time may be negative: -500 is speech begun before
    // the line's first key.
    qint64 ms;
};

// The events must be listed in the order of their times, since the test hands them on as they
// stand.
struct ZeitFall
{
    const char *name;
    std::vector<Ereignis> ereignisse;
    qint64 tippMs;
    int anschlaege;
};

// Time is summed from key to key: the gap less the speech in it, at most PauseMs. Spoken between
// two keys: 2300 - 2000 = 300. Speech across a key is split: 600 less the 500 spoken before it,
// then 400 less the 300 after it, 100 each. Nested speech runs from the first beginning to the
// last end, 100 to 1100, so 1200 - 1000 = 200. In the last case 20000 ms remain after the speech
// and are cut to the threshold.
const ZeitFall kZeiten[] = {
    {"steady typing", {{'k', 0}, {'k', 200}, {'k', 400}}, 400, 3},
    {"one key: no time yet", {{'k', 5000}}, 0, 1},
    {"a long pause counts as the threshold", {{'k', 0}, {'k', 200}, {'k', 30200}}, 200 + PauseMs, 3},
    {"a pause just under the threshold counts fully", {{'k', 0}, {'k', PauseMs - 1}}, PauseMs - 1, 2},
    {"the line spoken between two keys", {{'k', 0}, {'b', 100}, {'e', 2100}, {'k', 2300}}, 300, 2},
    {"speech begun before the first key", {{'b', -500}, {'k', 0}, {'e', 1000}, {'k', 1200}}, 200, 2},
    {"a key while speaking, speech goes on", {{'k', 0}, {'b', 100}, {'k', 600}, {'e', 900}, {'k', 1000}}, 100 + 100, 3},
    {"nested speech counts once", {{'k', 0}, {'b', 100}, {'b', 200}, {'e', 300}, {'e', 1100}, {'k', 1200}}, 200, 2},
    {"an end without a beginning is ignored", {{'k', 0}, {'e', 100}, {'k', 300}}, 300, 2},
    {"speech and then a long pause", {{'k', 0}, {'b', 0}, {'e', 5000}, {'k', 25000}}, PauseMs, 2},
};

TEST(ZeilenMessung, TypingTimeLeavesOutSpeechAndPauses)
{
    for (const ZeitFall &f : kZeiten) {
        SCOPED_TRACE(f.name);
        TZeilenMessung m;
        // Clears the measurement before the first event, so that speech begun before the first key
        // already belongs to this line.
        m.ZeileBeginnen();
        for (const Ereignis &e : f.ereignisse) {
            if (e.art == 'k')
                m.Taste(e.ms, QChar(u'a'));
            else if (e.art == 'b')
                m.SprechenBeginnt(e.ms);
            else
                m.SprechenEndet(e.ms);
        }
        // Both figures are read while the line is still open; it need not be ended first.
        EXPECT_EQ(m.TippMs(), f.tippMs);
        EXPECT_EQ(m.Anschlaege(), f.anschlaege);
    }
}

// Follows one attempt with three wrong Enters up to its record, then begins another on the same
// object to show that nothing is carried over.
TEST(ZeilenMessung, AttemptCarriesWrongEntersConfusionsAndKeyTimes)
{
    TZeilenMessung m;
    m.ZeileBeginnen();
    const QString soll = QStringLiteral("Der Hund");
    qint64 t = 0;
    // Nine keys at 100 to 900 ms, the Enter among them. That gives 9 strokes but only 8 gaps,
    // hence 800 ms.
    for (QChar c : QStringLiteral("Drr Hund\r"))
        m.Taste(t += 100, c);
    // Each wrong Enter is compared with the template by itself and the results are added. The two
    // "Drr Hund" give r for e twice, "Der Hnd" gives one missing u: 3 wrong strokes, but only 2
    // different confusions.
    m.FalschesEnter(QStringLiteral("Drr Hund"), soll, true);
    m.FalschesEnter(QStringLiteral("Der Hnd"), soll, true);
    m.FalschesEnter(QStringLiteral("Drr Hund"), soll, true);
    // Hands out the finished attempt and empties the measurement at the same time, so it can be
    // called only once for a line.
    const TZeilenVersuch v = m.ZeileBeenden(true, 1, soll, QDateTime());
    EXPECT_EQ(v.Anschlaege, 9);
    EXPECT_EQ(v.FalscheEnter, 3);
    EXPECT_EQ(v.FalscheAnschlaege, 3);
    EXPECT_EQ(v.TippMs, 800);
    ASSERT_EQ(v.Verwechslungen.size(), 2);
    EXPECT_EQ(v.Verwechslungen.at(0).Getippt, QStringLiteral("r"));
    EXPECT_EQ(v.Verwechslungen.at(0).Anzahl, 2);
    EXPECT_EQ(v.Verwechslungen.at(1).Erwartet, QStringLiteral("u"));
    // An empty typed text says that the u was left out, not that another key was hit.
    EXPECT_EQ(v.Verwechslungen.at(1).Getippt, QString());
    // r typed twice, each found in 100 ms; the first key and the Enter are not timed per key
    const auto r =
        std::find_if(v.Tasten.begin(), v.Tasten.end(), [](const TTastenDauer &d) { return d.Taste == u'r'; });
    ASSERT_NE(r, v.Tasten.end());
    EXPECT_EQ(r->Anzahl, 2);
    EXPECT_EQ(r->Ms, 200);
    EXPECT_EQ(std::count_if(v.Tasten.begin(), v.Tasten.end(), [](const TTastenDauer &d) { return d.Taste == u'D'; }),
              0);

    // The next attempt starts from nothing.
    m.Taste(t + 100, QChar(u'a'));
    const TZeilenVersuch w = m.ZeileBeenden(false, 2, soll, QDateTime());
    EXPECT_EQ(w.Anschlaege, 1);
    EXPECT_EQ(w.FalscheEnter, 0);
    EXPECT_TRUE(w.Verwechslungen.isEmpty());
}

// The sums of one run and the full sentence expected for them, compared word for word.
struct SatzFall
{
    qint64 anschlaege;
    qint64 falsch;
    double sekunden;
    std::vector<TVerwechslung> verwechslungen;
    const char *satz;
};

// Speed is strokes per minute: 460 in 300 seconds is 92. Mistakes are given per 100 strokes with
// at most one decimal: 14 of 460 is 3.04 and is said as 3, 5 of 200 as 2,5 and 1 of 30 as 3,3,
// with a decimal comma. A confusion without typed text is said as missing, one without expected
// text as too many.
TEST(Kennzahlen, SentenceForEveryCase)
{
    const SatzFall faelle[] = {
        {460, 14, 300, {{"e", "r", 5}}, "92 Anschläge pro Minute, 3 Fehler auf 100 Anschläge, am häufigsten r statt e"},
        {460, 0, 300, {}, "92 Anschläge pro Minute, keine Fehler"},
        {1, 0, 60, {}, "1 Anschlag pro Minute, keine Fehler"},
        {200,
         5,
         600,
         {{" ", "", 2}},
         "20 Anschläge pro Minute, 2,5 Fehler auf 100 Anschläge, am häufigsten Leerzeichen fehlt"},
        {400,
         4,
         60,
         {{"", ".", 1}},
         "400 Anschläge pro Minute, 1 Fehler auf 100 Anschläge, am häufigsten Punkt zu viel"},
        {30,
         1,
         300,
         {{"ß", "s", 1}},
         "6 Anschläge pro Minute, 3,3 Fehler auf 100 Anschläge, am häufigsten s statt scharfes S"},
        // imported from a log: no times, so no speed
        {100, 3, 0, {}, "3 Fehler auf 100 Anschläge"},
        {0, 0, 0, {}, "Noch keine Zeile getippt"},
    };
    // The shipped table supplies the spoken names, such as Leerzeichen for a blank, Punkt for a
    // full stop and scharfes S for ß.
    const auto tabelle = GelieferteTabelle();
    for (const SatzFall &f : faelle) {
        TLaufSumme s;
        // The case without strokes also gets 0 lines, as a run that has just begun would have.
        s.Zeilen = f.anschlaege > 0 ? 3 : 0;
        s.Anschlaege = f.anschlaege;
        s.FalscheAnschlaege = f.falsch;
        s.TippSekunden = f.sekunden;
        s.Verwechslungen = QVector<TVerwechslung>(f.verwechslungen.begin(), f.verwechslungen.end());
        EXPECT_EQ(KennzahlenSatz(s, tabelle.get()).toStdString(), f.satz);
    }
}

// The first attempt leaves e and u level at 1. The second adds 2 to u, making 3, so u has to move
// ahead of e although it was entered later.
TEST(Kennzahlen, RunSumsKeepTheMostFrequentConfusionFirst)
{
    TLaufSumme s;
    TZeilenVersuch a;
    a.Anschlaege = 10;
    a.TippMs = 1500;
    a.Richtig = true;
    a.Verwechslungen = {{"e", "r", 1}, {"u", "", 1}};
    // Copied from the first attempt, so strokes and time simply double: 20 strokes and 1500 + 1500
    // ms, which the sum keeps as 3.0 seconds. Only the right line is not repeated.
    TZeilenVersuch b = a;
    b.Richtig = false;
    b.Verwechslungen = {{"u", "", 2}};
    ZeileAddieren(s, a);
    ZeileAddieren(s, b);
    EXPECT_EQ(s.Zeilen, 2);
    EXPECT_EQ(s.RichtigeZeilen, 1);
    EXPECT_EQ(s.Anschlaege, 20);
    EXPECT_DOUBLE_EQ(s.TippSekunden, 3.0);
    ASSERT_EQ(s.Verwechslungen.size(), 2);
    EXPECT_EQ(s.Verwechslungen.first().Erwartet, QStringLiteral("u"));
    EXPECT_EQ(s.Verwechslungen.first().Anzahl, 3);
}

// The run measures its lines from the keys the window forwards, on the run's clock.
class LaufStatistik : public LaufFixture
{
protected:
    // The fixture's own Tippe is hidden by this one, which sends the text key by key and moves the
    // clock before each. A text sent in one piece would have all its keys at the same moment and
    // no typing time.
    void Tippe(const QString &text, qint64 abstand = 250)
    {
        for (QChar c : text) {
            Clock.Advance(abstand);
            // The qualified name is needed: without it the method would call itself.
            LaufFixture::Tippe(QString(c));
        }
    }
};

// Goes through a wrong try, a correction, skipped lines and a restart, checking the running sums
// after each stage.
TEST_F(LaufStatistik, RunSumsFollowTheLines)
{
    E.GrossKleinS = true;
    EineDatei({QStringLiteral("Der Hund"), QStringLiteral("bellt"), QStringLiteral("laut"), QStringLiteral("Ende")});
    Starten();
    // The titles are there before the first line is finished, while the figures are still zero.
    EXPECT_EQ(Lauf->LaufSumme().Zeilen, 0);
    EXPECT_EQ(Lauf->LaufSumme().Datei, QStringLiteral("Lektion 1"));
    EXPECT_EQ(Lauf->LaufSumme().Bereich, QStringLiteral("Grundkurs"));

    Tippe(QStringLiteral("Drr Hund\r")); // wrong: the line is cut back to no whole word
    // The wrong Enter does not move on. The line stays active, and its strokes so far stay with
    // the same attempt.
    ASSERT_EQ(Lauf->AktivNr(), 0);
    Lauf->SprechenBeginnt();
    // The next key comes 250 ms after the speech ends, so that gap is 3250 ms, of which 3000 were
    // spoken and 250 count.
    Clock.Advance(3000); // the line is spoken again: not typing time
    Lauf->SprechenEndet();
    Tippe(QStringLiteral("Der Hund\r"));
    ASSERT_EQ(Lauf->AktivNr(), 1);

    const TLaufSumme &s = Lauf->LaufSumme();
    // Two tries at the same line are one attempt, and it counts as right because it ended right.
    // Its strokes include both tries with their Enters, 9 + 9 = 18.
    EXPECT_EQ(s.Zeilen, 1);
    EXPECT_EQ(s.RichtigeZeilen, 1);
    EXPECT_EQ(s.Anschlaege, 18);
    EXPECT_EQ(s.FalscheAnschlaege, 1);
    // 18 keys have 17 gaps of 250 ms, 4.25 seconds; the gap with the speech is no longer than the
    // others.
    EXPECT_DOUBLE_EQ(s.TippSekunden, 17 * 0.25);
    ASSERT_EQ(s.Verwechslungen.size(), 1);
    EXPECT_EQ(s.Verwechslungen.first().Erwartet, QStringLiteral("e"));
    EXPECT_EQ(s.Verwechslungen.first().Getippt, QStringLiteral("r"));

    // Skipping a line that was begun counts as a wrong attempt; one not begun is no attempt.
    Tippe(QStringLiteral("bel"));
    // The first click leaves "bellt" after three keys and records it, the second leaves "laut"
    // untouched. Hence one more line, 18 + 3 = 21 strokes, and no further right line.
    Lauf->MenuAktWeiterZurueckClick(1);
    Lauf->MenuAktWeiterZurueckClick(1);
    EXPECT_EQ(Lauf->LaufSumme().Zeilen, 2);
    EXPECT_EQ(Lauf->LaufSumme().RichtigeZeilen, 1);
    EXPECT_EQ(Lauf->LaufSumme().Anschlaege, 21);

    // A new run starts from nothing.
    Fragen.Antworten = {mrYes};
    Lauf->MenuAktNeuClick();
    // The test's timer does not run by itself; it is fired by hand before the new run's sums are
    // read.
    Timer1Los.Fire();
    EXPECT_EQ(Lauf->LaufSumme().Zeilen, 0);
}

} // namespace

namespace {

// The same path as in the running program: keys reach the run, the run hands its finished lines to
// the store, and a separate reader finds them in the file.
TEST_F(LaufStatistik, LinesReachTheStoreWithTheRunsTitles)
{
    const QString datei = Dir.filePath(QStringLiteral("daten/Statistik.sqlite"));
    {
        TStatistikSpeicher speicher(datei);
        // Connected before the start, so that the store learns of this run and its titles before
        // the first line arrives.
        Lauf->SetStatistik(&speicher);
        EineDatei({QStringLiteral("ab"), QStringLiteral("cd")});
        Starten();
        Tippe(QStringLiteral("ax\r"));
        Tippe(QStringLiteral("ab\r")); // the wrong word was taken back: the line is typed anew
        Tippe(QStringLiteral("cd\r")); // the last line: the completion dialog follows
        ASSERT_TRUE(speicher.Warten());
        // Three Enters but two lines: the wrong one belongs to the attempt that "ab" completes.
        EXPECT_EQ(speicher.Geschrieben(), 2);
        // The run outlives the store, which ends with this block. Its pointer has to be withdrawn
        // first or it would point to a destroyed object.
        Lauf->SetStatistik(nullptr);
    }
    TStatistikAbfrage a(datei);
    const QVector<TLaufSumme> l = a.Laeufe();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Benutzer, Shell.LoginName());
    EXPECT_EQ(l[0].Bereich, QStringLiteral("Grundkurs"));
    EXPECT_EQ(l[0].Datei, QStringLiteral("Lektion 1"));
    // The start is taken from the test clock before Tippe moves it, not from the time of the first
    // line.
    EXPECT_EQ(l[0].Beginn, QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    EXPECT_EQ(l[0].Zeilen, 2);
    // Three words of two letters, each with its Enter: 3 * 3 = 9. The x for b is the only mistake
    // among them.
    EXPECT_EQ(l[0].Anschlaege, 9);
    EXPECT_EQ(l[0].FalscheAnschlaege, 1);
    ASSERT_EQ(l[0].Verwechslungen.size(), 1);
    EXPECT_EQ(l[0].Verwechslungen[0].Getippt, QStringLiteral("x"));
}

} // namespace
