/*
 * Checks the making of practice drills from start to end: picking words, building the lines,
 * naming the keys, saving a drill in the learner's own area and reading it back. PruefeUebung
 * holds the rules for a finished drill and is applied to drills from the shipped list, the system
 * list, a tiny list and no list. The tests read the data folder beside the built programs and
 * write only to temporary folders. The last test covers the background loading of the word lists
 * and needs a running Qt event loop for it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include "../content/QStringDruck.h"
#include "DateiC.h"
#include "DatenC.h"
#include "KwTextFile.h"
#include "MeineUebungenC.h"
#include "SpracheCharTextC.h"
#include "TestSupport.h"
#include "UebungC.h"
#include "WortlistenVorratC.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>
#include <thread>

namespace {

const QString SystemListe = QStringLiteral("/usr/share/dict/ngerman");
// The joining words a phrase may use. PruefeUebung expects one of them at each odd position of a
// phrase line.
const QStringList Bindewoerter = {QStringLiteral("und"), QStringLiteral("oder"), QStringLiteral("mit"),
                                  QStringLiteral("ohne"), QStringLiteral("für")};

QStringList GelieferteWoerter()
{
    return WoerterLaden(tw::test::binDir() + QStringLiteral("/Config/Woerter.txt"));
}

const TSpracheCharText &Tabelle()
{
    // Built on the first call and shared by the later ones, so the table is loaded once per
    // process.
    static const TSpracheCharText t(tw::test::binDir());
    return t;
}

bool HatTaste(const QString &wort, const QString &tasten)
{
    // One shared character is enough, and case counts: the key E is met by "Esel" but not by
    // "Meer". Without keys the answer is false.
    for (QChar t : tasten)
        if (wort.contains(t))
            return true;
    return false;
}

// Strips what a piece adds to a word for a punctuation key ("Haus," "Tor-Weg").
QStringList Woerter(const QString &stueck)
{
    // The loop walks the untouched stueck while s is changed. "Tor-Weg" becomes "Tor Weg" and
    // yields two words; "Haus," becomes "Haus " and yields one, as empty parts are skipped.
    QString s = stueck;
    for (QChar c : stueck)
        if (!c.isLetter())
            s.replace(c, u' ');
    return s.split(u' ', Qt::SkipEmptyParts);
}

// Checks one drill; the words must come from quelle.
void PruefeUebung(const TUebung &u, const QString &tasten, int zeilen, const QSet<QString> &quelle)
{
    SCOPED_TRACE(tasten.toStdString());
    // An ASSERT in this helper leaves the helper only; the calling test runs on.
    ASSERT_EQ(u.Zeilen.size(), zeilen);
    EXPECT_EQ(u.Tastenzeilen + u.Wortzeilen + u.Satzzeilen, zeilen);
    EXPECT_GE(u.Tastenzeilen, 3);
    const QSet<QString> verschieden(u.Zeilen.cbegin(), u.Zeilen.cend());
    EXPECT_EQ(verschieden.size(), u.Zeilen.size()) << "a line repeats";

    for (int i = 0; i < u.Tastenzeilen; ++i)
        for (QChar c : u.Zeilen[i])
            EXPECT_TRUE(c == u' ' || tasten.contains(c)) << u.Zeilen[i].toStdString();

    // Declared outside the loop, so a piece may appear once in the whole word block, not once per
    // line.
    QSet<QString> gesehen;
    for (int i = u.Tastenzeilen; i < u.Tastenzeilen + u.Wortzeilen; ++i) {
        for (const QString &stueck : u.Zeilen[i].split(u' ')) {
            EXPECT_TRUE(HatTaste(stueck, tasten)) << stueck.toStdString();
            EXPECT_FALSE(gesehen.contains(stueck)) << "twice: " << stueck.toStdString();
            gesehen.insert(stueck);
            // The punctuation is stripped before the lookup, since the source lists hold bare
            // words. A piece such as "Tor-Weg" has both of its halves checked.
            for (const QString &w : Woerter(stueck))
                EXPECT_TRUE(quelle.contains(w) && WortTauglich(w)) << w.toStdString();
        }
    }
    for (int i = u.Tastenzeilen + u.Wortzeilen; i < zeilen; ++i) {
        const QStringList teile = u.Zeilen[i].split(u' ');
        // Words and joining words alternate, beginning and ending with a word, so the number of
        // parts is odd. "Esel und Reh" has three parts: words at 0 and 2, the joining word at 1.
        ASSERT_EQ(teile.size() % 2, 1) << u.Zeilen[i].toStdString();
        // Fresh for each phrase: a word may come back in another phrase, but not within the same
        // one.
        QSet<QString> imSatz;
        for (qsizetype k = 0; k < teile.size(); ++k) {
            if (k % 2 == 1) {
                EXPECT_TRUE(Bindewoerter.contains(teile[k])) << u.Zeilen[i].toStdString();
            } else {
                EXPECT_TRUE(HatTaste(teile[k], tasten)) << teile[k].toStdString();
                EXPECT_FALSE(imSatz.contains(teile[k])) << u.Zeilen[i].toStdString();
                imSatz.insert(teile[k]);
            }
        }
    }
    for (const QString &z : u.Zeilen)
        EXPECT_LE(z.size(), 36) << z.toStdString();
}

struct TFall
{
    const char16_t *Tasten;
    int Zeilen;
    int Wortzeilen; // at least, with the shipped list alone
};

// The case {} demands word lines although no plain word holds a brace. Such pieces must therefore
// carry the key as added punctuation, which Woerter removes again before the lookup. The case 7
// demands no word line.
const TFall Faelle[] = {
    {u"erß", 16, 3},  {u"e", 12, 3},  {u"äöü", 20, 3}, {u"E", 14, 1},         {u"qx", 16, 1},
    {u",.-7", 18, 3}, {u"{}", 12, 3}, {u"7", 12, 0},   {u"fjdkslaöä", 20, 3},
};

} // namespace

TEST(Uebung, DrillsHoldOnlyTheKeysAndWordsWithThemAndReadBackAsTrainingFiles)
{
    const QStringList geliefert = GelieferteWoerter();
    // Stops early on a missing or cut-down list, which would otherwise show up as puzzling
    // shortfalls in the counts below.
    ASSERT_GT(geliefert.size(), 300);
    QList<QPair<QString, QList<QStringList>>> quellen = {{QStringLiteral("geliefert"), {geliefert}}};
    // The system list is reduced to base forms before use. Where the file is missing, its round is
    // left out, unless CI=true makes the absence a failure.
    if (QFileInfo::exists(SystemListe))
        quellen.append({QStringLiteral("System"), {geliefert, Grundformen(WoerterLaden(SystemListe))}});
    else if (tw::test::liveTestsRequired())
        FAIL() << "the word list of the package wngerman is missing";

    QTemporaryDir dir;
    for (const auto &[name, listen] : quellen) {
        QSet<QString> alle;
        for (const QStringList &l : listen)
            alle.unite(QSet<QString>(l.cbegin(), l.cend()));
        for (const TFall &f : Faelle) {
            SCOPED_TRACE(name.toStdString());
            const QString tasten = QString::fromUtf16(f.Tasten);
            TUebung u = UebungMachen(tasten, listen, f.Zeilen);
            PruefeUebung(u, tasten, f.Zeilen, alle);
            // The same minimum holds for both sources: adding the system list must not leave a
            // drill with fewer word lines than the shipped list has to give.
            EXPECT_GE(u.Wortzeilen, f.Wortzeilen);

            u.Titel = QStringLiteral("Übung für ") + TastenNennen(tasten, Tabelle());
            const QString datei = dir.filePath(QStringLiteral("u.txt"));
            // Each case writes over the same file, so what is read back below belongs to the
            // current drill.
            SaveTextToFile(datei, UebungsText(u), fttUtf8);
            const TDatei gelesen(datei);
            EXPECT_EQ(gelesen.Titel, u.Titel);
            ASSERT_EQ(gelesen.Count(), f.Zeilen);
            for (int i = 0; i < gelesen.Count(); ++i) {
                EXPECT_EQ(gelesen.Get(i).A, u.Zeilen[i]);
                EXPECT_EQ(gelesen.Get(i).B, u.Zeilen[i]);
                // A training line can name a sound file in double braces. The drill for the keys {
                // and } is the one most likely to look like that by accident, so no line may be
                // taken for holding such a name.
                EXPECT_TRUE(gelesen.Get(i).Mp3Filename.isEmpty());
            }
        }
    }
}

TEST(Uebung, TheSameRequestGivesTheSameDrillAnotherSeedAnotherOne)
{
    const QList<QStringList> listen = {GelieferteWoerter()};
    const TUebung a = UebungMachen(QStringLiteral("erß"), listen, 16);
    EXPECT_EQ(UebungMachen(QStringLiteral("erß"), listen, 16).Zeilen, a.Zeilen);
    // The default seed is derived from the keys and the number of lines: passing that value
    // explicitly gives the same lines as leaving it out.
    EXPECT_EQ(UebungMachen(QStringLiteral("erß"), listen, 16, UebungStartwert(QStringLiteral("erß"), 16)).Zeilen,
              a.Zeilen);
    EXPECT_NE(UebungMachen(QStringLiteral("erß"), listen, 16, 7).Zeilen, a.Zeilen);
    // The number of lines is held to what a beginner's drill needs.
    EXPECT_EQ(UebungMachen(QStringLiteral("e"), listen, 3).Zeilen.size(), UebungMinZeilen);
    EXPECT_EQ(UebungMachen(QStringLiteral("e"), listen, 99).Zeilen.size(), UebungMaxZeilen);
}

TEST(Uebung, AFewWordsAreReusedInPhrasesButNeverTwiceInOne)
{
    const QStringList wenige = {QStringLiteral("Esel"), QStringLiteral("Reh"), QStringLiteral("Meer"),
                                QStringLiteral("Hund")};
    const TUebung u = UebungMachen(QStringLiteral("e"), {wenige}, 14);
    PruefeUebung(u, QStringLiteral("e"), 14, QSet<QString>(wenige.cbegin(), wenige.cend()));
    // "Hund" has no e, so three words remain. They fit into one line, "Esel Reh Meer" being 13
    // characters long, and a piece may not repeat in the word block. The rest must come from keys
    // and phrases.
    EXPECT_EQ(u.Wortzeilen, 1);
    EXPECT_GE(u.Satzzeilen, 1);
}

TEST(Uebung, WithoutWordsTheKeysFillTheDrill)
{
    const TUebung u = UebungMachen(QStringLiteral("er"), {}, 12);
    // With no words to draw on, all 12 lines are key lines. PruefeUebung still demands that they
    // differ from one another, although they hold nothing but e, r and spaces.
    EXPECT_EQ(u.Tastenzeilen, 12);
    PruefeUebung(u, QStringLiteral("er"), 12, {});
}

TEST(Uebung, BeginnerWordsAndBaseForms)
{
    // The pairs mark the limits: three letters pass with "süß", two fail with "ab", and the eleven
    // of "Fußballfeld" are too many. Inner capitals, hyphens, apostrophes, digits and é are
    // refused as well.
    const struct
    {
        const char16_t *Wort;
        bool Tauglich;
    } woerter[] = {
        {u"Haus", true},         {u"süß", true},   {u"Äpfel", true},     {u"ab", false},
        {u"Fußballfeld", false}, {u"ABC", false},  {u"McDonald", false}, {u"E-Mail", false},
        {u"Lehrer's", false},    {u"Café", false}, {u"x3y", false},
    };
    for (const auto &w : woerter)
        EXPECT_EQ(WortTauglich(QString::fromUtf16(w.Wort)), w.Tauglich) << QString::fromUtf16(w.Wort).toStdString();

    const QStringList liste = {QStringLiteral("Haus"),       QStringLiteral("Hauses"), QStringLiteral("spießen"),
                               QStringLiteral("spießt"),     QStringLiteral("lieb"),   QStringLiteral("liebste"),
                               QStringLiteral("Hase"),       QStringLiteral("Esel"),   QStringLiteral("Eseln"),
                               QStringLiteral("Fußballfeld")};
    // An inflected form goes when its base form is in the list: "Hauses" with "Haus", "spießt"
    // with "spießen". "Fußballfeld" goes as unsuitable for beginners. The order of what stays is
    // kept.
    EXPECT_EQ(Grundformen(liste),
              (QStringList{QStringLiteral("Haus"), QStringLiteral("spießen"), QStringLiteral("lieb"),
                           QStringLiteral("Hase"), QStringLiteral("Esel")}));
}

TEST(Uebung, KeysAreCheckedAndNamed)
{
    // Spaces and repeated keys are dropped and the order of first use is kept, so "e r e" gives
    // "er". Ten different keys are accepted, eleven are refused.
    const struct
    {
        const char16_t *Eingabe;
        const char16_t *Tasten; // nullptr: refused
    } faelle[] = {
        {u"e r e", u"er"},         {u"ß", u"ß"},        {u"E,", u"E,"},  {u"", nullptr},
        {u"   ", nullptr},         {u"e\x01", nullptr}, {u"“", nullptr}, {u"abcdefghij", u"abcdefghij"},
        {u"abcdefghijk", nullptr},
    };
    for (const auto &f : faelle) {
        QString tasten;
        // An empty reason means success, and then tasten holds the cleaned keys. A refusal returns
        // a sentence instead.
        const QString grund = TastenPruefen(QString::fromUtf16(f.Eingabe), tasten);
        SCOPED_TRACE(QString::fromUtf16(f.Eingabe).toStdString());
        if (f.Tasten) {
            EXPECT_TRUE(grund.isEmpty()) << grund.toStdString();
            EXPECT_EQ(tasten, QString::fromUtf16(f.Tasten));
        } else {
            EXPECT_FALSE(grund.isEmpty());
        }
    }

    EXPECT_EQ(TastenNennen(QStringLiteral("erß"), Tabelle()), QStringLiteral("e, r und scharfes S"));
    EXPECT_EQ(TastenNennen(QStringLiteral("E,"), Tabelle()), QStringLiteral("groß E und Komma"));
    EXPECT_EQ(TastenNennen(QStringLiteral("e"), Tabelle()), QStringLiteral("e"));
    // A table without entries has no spoken name to offer, so the character stands for itself.
    EXPECT_EQ(TastenNennen(QStringLiteral("ß"), TSpracheCharText()), QStringLiteral("ß"));
}

TEST(Uebung, KeysFromConfusions)
{
    const QVector<TVerwechslung> v = {
        {QStringLiteral("e"), QStringLiteral("r"), 9}, // e typed as r
        {QStringLiteral("ß"), QString(), 5},           // ß missing
        {QString(), QStringLiteral("x"), 4},           // an extra x: nothing to drill
        {QStringLiteral("r"), QStringLiteral("e"), 3}, // the same keys again
        {QStringLiteral(" "), QStringLiteral("n"), 2}, // space is not drilled, n is
        {QStringLiteral("H"), QStringLiteral("h"), 1}, // case only
    };
    // Traced by row: e and r, then ß, nothing from the extra x, nothing new from r and e, n
    // without the space, and H and h as two separate keys.
    EXPECT_EQ(TastenAusVerwechslungen(v), QStringLiteral("erßnHh"));
    // The limit counts keys, not rows: two rows are enough to fill three places.
    EXPECT_EQ(TastenAusVerwechslungen(v, 3), QStringLiteral("erß"));
    EXPECT_EQ(TastenAusVerwechslungen({}), QString());
}

TEST(Uebung, MeineUebungenIsListedBesideTheShippedAreas)
{
    QTemporaryDir app;
    const QString appDaten = app.path() + u'/';
    const QList<QStringList> listen = {GelieferteWoerter()};

    const TMeineUebung erste = MeineUebungSpeichern(appDaten, QStringLiteral("erß"), listen, Tabelle());
    ASSERT_TRUE(erste.OkS) << erste.Satz.toStdString();
    EXPECT_EQ(erste.Satz, QStringLiteral("Übung gespeichert in Meine Übungen: e, r und scharfes S."));
    const QByteArray ersteInhalt = tw::test::readFile(erste.Datei);
    const TMeineUebung zweite = MeineUebungSpeichern(appDaten, QStringLiteral("erß"), listen, Tabelle(), 12);
    ASSERT_TRUE(zweite.OkS) << zweite.Satz.toStdString();
    // Saving the same keys again makes a new file and leaves the first one byte for byte as it
    // was.
    EXPECT_NE(zweite.Datei, erste.Datei);
    EXPECT_EQ(tw::test::readFile(erste.Datei), ersteInhalt) << "an earlier drill was replaced";

    const QString shipped = tw::test::binDir() + QStringLiteral("/Trainingstexte/");
    // The baseline without the learner's area. One entry more and the same first entries mean that
    // the own area is added behind the shipped ones.
    TKat nurGeliefert(shipped, QStringLiteral("*.kat"));
    TKat k(shipped, QStringLiteral("*.kat"));
    k.Hinzuladen(EigeneTrainingstexteOrdner(appDaten), QStringLiteral("*.kat"));
    ASSERT_EQ(k.Count(), nurGeliefert.Count() + 1);
    for (int i = 0; i < nurGeliefert.Count(); ++i)
        EXPECT_EQ(k.Get(i), nurGeliefert.Get(i)) << "the shipped areas changed";
    const int eigene = k.FindFilename(erste.Bereichsdatei);
    ASSERT_GE(eigene, 0);
    EXPECT_EQ(k.Get(eigene).Titel, MeineUebungenTitel);

    const TDaten d(k.Get(eigene).Path, QStringLiteral("*.txt *.rtf"));
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Get(0).Titel, QStringLiteral("Übung für e, r und scharfes S, Nummer 1"));
    // The first drill was saved without a line count and gets the standard length; the second
    // asked for 12.
    EXPECT_EQ(d.Get(0).Daten.size(), UebungStandardZeilen);
    EXPECT_EQ(d.Get(1).Titel, QStringLiteral("Übung für e, r und scharfes S, Nummer 2"));
    EXPECT_EQ(d.Get(1).Daten.size(), 12);

    // The next number follows the highest, even when an earlier drill was deleted.
    ASSERT_TRUE(QFile::remove(erste.Datei));
    // Drill 2 is still there, so the new one becomes 003 although 001 is free. The keys differ as
    // well, which shows that one numbering serves the whole folder.
    const TMeineUebung dritte = MeineUebungSpeichern(appDaten, QStringLiteral("a"), listen, Tabelle());
    EXPECT_TRUE(dritte.Datei.endsWith(QStringLiteral("Uebung-003.txt"))) << dritte.Datei.toStdString();
}

TEST(Uebung, MeineUebungenSaysWhyItFailed)
{
    QTemporaryDir app;
    const QList<QStringList> listen = {GelieferteWoerter()};
    const TMeineUebung keine = MeineUebungSpeichern(app.path(), QString(), listen, Tabelle());
    EXPECT_FALSE(keine.OkS);
    EXPECT_EQ(keine.Satz, QStringLiteral("Es gibt noch keine Fehler, aus denen ich dir eine Übung machen kann."));
    // A request without keys is turned down before anything is created on disk.
    EXPECT_FALSE(QFileInfo::exists(EigeneTrainingstexteOrdner(app.path())));

    const TMeineUebung ohneOrdner = MeineUebungSpeichern(QString(), QStringLiteral("e"), listen, Tabelle());
    EXPECT_FALSE(ohneOrdner.OkS);
    EXPECT_TRUE(ohneOrdner.Satz.startsWith(QStringLiteral("Die Übung kann nicht gespeichert werden: ")));

    // A file where the folder should be stops the writing, even for root.
    const QString blockiert = tw::test::writeFile(app, QStringLiteral("daten/Trainingstexte"), "x");
    const TMeineUebung f =
        MeineUebungSpeichern(app.path() + QStringLiteral("/daten/"), QStringLiteral("e"), listen, Tabelle());
    EXPECT_FALSE(f.OkS);
    EXPECT_TRUE(f.Satz.startsWith(QStringLiteral("Die Übung kann nicht gespeichert werden: "))) << f.Satz.toStdString();
    // The failed save must not clear the obstacle out of its way.
    EXPECT_TRUE(QFileInfo(blockiert).isFile());
}

TEST(Uebung, UebungAusMeinenFehlernUsesTheProgramsWordLists)
{
    QTemporaryDir app;
    const TMeineUebung e = UebungAusMeinenFehlern(tw::test::binDir(), app.path(), QStringLiteral("ü"), Tabelle());
    ASSERT_TRUE(e.OkS) << e.Satz.toStdString();
    const TDatei d(e.Datei);
    ASSERT_EQ(d.Count(), UebungStandardZeilen);
    int mitWoertern = 0;
    for (int i = 0; i < d.Count(); ++i)
        mitWoertern += !QString(d.Get(i).B).remove(u'ü').remove(u' ').isEmpty();
    EXPECT_GE(mitWoertern, 6) << "no words with ü";
}

TEST(Uebung, BlockedBeginningsNeverReachADrill)
{
    const QStringList woerter = {QStringLiteral("Sexus"), QStringLiteral("sechs"),  QStringLiteral("Callboy"),
                                 QStringLiteral("Ball"),  QStringLiteral("Puffer"), QStringLiteral("Apfel")};
    // Blocking compares beginnings and ignores case: "sex" removes "Sexus" but leaves "sechs", and
    // "puff" removes "Puffer".
    EXPECT_EQ(WoerterSperren(woerter, {QStringLiteral("sex"), QStringLiteral("CALLBOY"), QStringLiteral("puff")}),
              (QStringList{QStringLiteral("sechs"), QStringLiteral("Ball"), QStringLiteral("Apfel")}));
    EXPECT_EQ(WoerterSperren(woerter, {}), woerter);

    // The shipped block list applies to every list the program loads.
    QTemporaryDir prog;
    tw::test::writeFile(prog, QStringLiteral("Config/Woerter.txt"), "# Wörter\nApfel\nAbend\n");
    tw::test::writeFile(prog, QStringLiteral("Config/Woerter-gesperrt.txt"), "# gesperrt\napf\n");
    const QList<QStringList> listen = WortlistenLaden(prog.path());
    ASSERT_FALSE(listen.isEmpty());
    // The first list is the program folder's own. "apf" blocks "Apfel", and the # lines are not
    // words, so "Abend" alone remains. Further lists may follow, so the loop below goes through
    // whatever was loaded.
    EXPECT_EQ(listen.first(), QStringList{QStringLiteral("Abend")});
    for (const QStringList &liste : listen)
        for (const QString &w : liste)
            EXPECT_FALSE(w.startsWith(QStringLiteral("Apf"), Qt::CaseInsensitive)) << w.toStdString();
    // The shipped list itself is in force.
    QStringList gesperrt = WoerterLaden(tw::test::binDir() + QStringLiteral("/Config/Woerter-gesperrt.txt"));
    EXPECT_TRUE(gesperrt.contains(QStringLiteral("sex")));
}

// The lists are read once, on a thread of their own: whoever asks before they are there is told
// through the event loop, and later askers at once, without reading again.
TEST(Uebung, WordListsAreReadOnceOffTheAskersThread)
{
    std::atomic<int> gelesen{0};
    // Holds the reader back until the test has seen that Bereit is still false; without it the
    // reading could finish first.
    std::atomic<bool> freigegeben{false};
    const std::thread::id frager = std::this_thread::get_id();
    std::atomic<bool> fremderFaden{false};
    TWortlistenVorrat vorrat([&] {
        fremderFaden = std::this_thread::get_id() != frager;
        // Bounded, so that reading on the asker's own thread fails the test instead of hanging it.
        for (QDeadlineTimer frist(10000); !freigegeben && !frist.hasExpired();)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++gelesen;
        return QList<QStringList>{{QStringLiteral("Apfel")}};
    });
    QObject kontext;
    QStringList erhalten;
    const auto merken = [&](const QList<QStringList> &l) { erhalten << l.value(0).value(0); };
    vorrat.WennBereit(&kontext, merken);
    // Both requests come before the lists are there, and one reading has to serve the two of them.
    vorrat.WennBereit(&kontext, merken);
    EXPECT_FALSE(vorrat.Bereit());
    freigegeben = true;
    // The answers are delivered through this thread's event loop, so it has to be run here; a
    // plain sleep would never receive them.
    for (QDeadlineTimer frist(30000); erhalten.size() < 2 && !frist.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(erhalten, (QStringList{QStringLiteral("Apfel"), QStringLiteral("Apfel")}));
    EXPECT_TRUE(fremderFaden);
    ASSERT_TRUE(vorrat.Bereit());
    vorrat.WennBereit(&kontext, merken);
    EXPECT_EQ(erhalten.size(), 3) << "once read, the lists are there at once";
    // Preparing again after the lists are there must not start a second reading, so the counter
    // stays at 1.
    vorrat.Vorbereiten();
    EXPECT_EQ(gelesen, 1);
}
