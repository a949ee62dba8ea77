/*
 * Tests the log object on its own: first the static helpers for numbers, durations, line splitting
 * and file names, then Schreiben against real files in a temporary folder. A Schreiben call turns
 * an event and the caller's record into entries; ptNeu and ptFortsetzen stay in memory, while line
 * events and closing events save the entries to the named file. The tests therefore look at both
 * the entry list and the bytes on disk. A fake clock supplies the times, so durations follow from
 * the Advance calls between events.
 */
#include "ProtokollC.h"

#include "FakeClock.h"
#include "KwTextFile.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Protokoll, GroupsDigitsWithPoints)
{
    // The sign does not count as a digit: -1234 gets its point after the 1, and -12 gets none.
    const std::pair<qint64, const char *> faelle[] = {{0, "0"},          {999, "999"},           {1000, "1.000"},
                                                      {12345, "12.345"}, {1234567, "1.234.567"}, {-1234, "-1.234"},
                                                      {-12, "-12"}};
    for (const auto &[zahl, text] : faelle)
        EXPECT_EQ(TProtokoll::ZiffernGruppieren(zahl), QString::fromLatin1(text)) << zahl;
}

TEST(Protokoll, DurationAcrossMidnightAndBeyondADay)
{
    const QDate tag(2026, 3, 1);
    struct
    {
        // Hours do not wrap at 24: four days and one second give 96:00:01. In the row with the end
        // before the start a day is added, so 10:00 to 09:00 gives 23:00:00.
        QDateTime Start, Ende;
        const char *Dauer;
    } faelle[] = {
        {QDateTime(tag, QTime(9, 0, 0)), QDateTime(tag, QTime(9, 10, 5)), "00:10:05"},
        {QDateTime(tag, QTime(23, 50, 0)), QDateTime(tag.addDays(1), QTime(0, 10, 0)), "00:20:00"},
        {QDateTime(tag, QTime(10, 0, 0)), QDateTime(tag.addDays(1), QTime(11, 3, 10)), "25:03:10"},
        {QDateTime(tag, QTime(10, 0, 0)), QDateTime(tag.addDays(4), QTime(10, 0, 1)), "96:00:01"},
        // clock turned back: the times of day count, across midnight
        {QDateTime(tag, QTime(10, 0, 0)), QDateTime(tag, QTime(9, 0, 0)), "23:00:00"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(TProtokoll::Dauer(f.Start, f.Ende), QString::fromLatin1(f.Dauer)) << f.Dauer;
}

TEST(Protokoll, SplitsAtEveryKindOfLineBreak)
{
    // CR LF counts as one break, but two CRs are two, which yields the empty entry between b and
    // c. A break at the end adds no further entry, while a lone break still gives one empty entry.
    const QStringList erwartet{"a", "b", "", "c", "d"};
    EXPECT_EQ(TProtokoll::TextZerlegen(QStringLiteral("a\r\nb\r\rc\nd")), erwartet);
    EXPECT_EQ(TProtokoll::TextZerlegen(QStringLiteral("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(TProtokoll::TextZerlegen(QString()), QStringList());
    EXPECT_EQ(TProtokoll::TextZerlegen(QStringLiteral("\n")), QStringList{QString()});
}

TEST(Protokoll, FileNameKeepsTitlesAndRefusesWhatLeavesTheFolderOrHides)
{
    // The folder may end in a slash or not; either way exactly one separator results.
    EXPECT_EQ(TProtokoll::Dateiname(QStringLiteral("/p/Tastwerk/"), QStringLiteral("lena"), QStringLiteral("Grundkurs"),
                                    QStringLiteral("Lektion 1")),
              QStringLiteral("/p/Tastwerk/lena_Grundkurs_Lektion 1.pro"));
    EXPECT_EQ(TProtokoll::Dateiname(QStringLiteral("/p/Tastwerk"), QStringLiteral("lena"), QStringLiteral("Ä"),
                                    QStringLiteral("Ü")),
              QStringLiteral("/p/Tastwerk/lena_Ä_Ü.pro"));
    // No log folder known: no file at all, never one relative to the working folder.
    EXPECT_TRUE(
        TProtokoll::Dateiname(QString(), QStringLiteral("lena"), QStringLiteral("B"), QStringLiteral("T")).isEmpty());
    // Refused on every system: separators, folder references, control characters (C0, DEL, C1).
    const char16_t *ungueltig[] = {u"a/b", u"a\\b", u"..", u".", u"a\tb", u"a\rb", u"a\x7f", u"a\x0085", u"\0"};
    // Titles as teachers write them; Windows alone refuses them in a file name.
    const char16_t *nurWindows[] = {u"1.1 Grundstellung: f und j",
                                    u"a<b",
                                    u"a>b",
                                    u"\"a\"",
                                    u"a|b",
                                    u"Wer? Wie? Was?",
                                    u"a*",
                                    u"Und dann...",
                                    u"x..y"};
    // Tests a part by itself and then as user, area and title, since one bad part has to empty the
    // whole name. Parts such as .NET need the separate checks below, because a leading dot is
    // refused only at the front of the file name.
    const auto pruefe = [](const QString &t, bool gueltig) {
        EXPECT_EQ(TProtokoll::NamensteilGueltig(t), gueltig) << t.toStdString();
        EXPECT_EQ(TProtokoll::Dateiname(QStringLiteral("/p"), t, QStringLiteral("B"), QStringLiteral("T")).isEmpty(),
                  !gueltig)
            << t.toStdString();
        EXPECT_EQ(TProtokoll::Dateiname(QStringLiteral("/p"), QStringLiteral("u"), t, QStringLiteral("T")).isEmpty(),
                  !gueltig)
            << t.toStdString();
        EXPECT_EQ(TProtokoll::Dateiname(QStringLiteral("/p"), QStringLiteral("u"), QStringLiteral("B"), t).isEmpty(),
                  !gueltig)
            << t.toStdString();
    };
    // Length -1 reads up to the terminator. The last entry begins with the terminator itself, so
    // length 1 is given to pass a string holding one NUL character instead of an empty one.
    for (const char16_t *teil : ungueltig)
        pruefe(QString::fromUtf16(teil, teil[0] ? -1 : 1), false);
#ifdef Q_OS_WIN
    const bool windowsS = true;
#else
    const bool windowsS = false;
#endif
    // The expected result follows the build platform: the same titles are refused on Windows and
    // accepted elsewhere.
    for (const char16_t *teil : nurWindows)
        pruefe(QString::fromUtf16(teil), !windowsS);
    EXPECT_EQ(TProtokoll::Dateiname(QStringLiteral("/p"), QStringLiteral("u"), QStringLiteral("B"),
                                    QStringLiteral("1.1 Grundstellung: f und j")),
              windowsS ? QString() : QStringLiteral("/p/u_B_1.1 Grundstellung: f und j.pro"));

    // A leading dot would hide the file; further in, a dot hides nothing.
    EXPECT_TRUE(
        TProtokoll::Dateiname(QStringLiteral("/p"), QStringLiteral(".lena"), QStringLiteral("B"), QStringLiteral("T"))
            .isEmpty());
    EXPECT_EQ(TProtokoll::Dateiname(QStringLiteral("/p"), QStringLiteral("lena"), QStringLiteral(".B"),
                                    QStringLiteral(".NET")),
              QStringLiteral("/p/lena_.B_.NET.pro"));
}

// Gives the tests one clock, one log and one record, which they alter between calls. Clock has to
// stay declared before Protokoll, which is built from it and sees its later changes.
class ProtokollDatei : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    TFakeClock Clock;
    TProtokoll Protokoll{Clock};
    TProtokollAngaben A;

    // The values exercise the formatting: 09:05:07 needs leading zeros, 1234 a grouping point and
    // the title a non-ASCII letter. The area in the header comes from A.Bereich, not from the file
    // name.
    void SetUp() override
    {
        Clock.Time = QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7));
        A.Dateiname = Dir.filePath(QStringLiteral("lena_Bereich_Titel.pro"));
        A.Benutzername = QStringLiteral("lena");
        A.Bereich = QStringLiteral("Grundkurs");
        A.Titel = QStringLiteral("Übung");
        A.OriginalCount = 1234;
        A.Zeile = 1;
        A.Zeilen = 2;
        A.ZeilenText = QStringLiteral("Der Hund bellt");
    }
};

TEST_F(ProtokollDatei, WritesAnsiWithCrInsideAndCrLfBetweenEntries)
{
    Protokoll.Schreiben(ptNeu, A);
    EXPECT_FALSE(QFile::exists(A.Dateiname)); // the header alone is not saved
    // 61 s here and 3600 s later make 3661 s, so the run lasts 01:01:01 and ends at 10:06:08.
    Clock.Advance(61 * 1000);
    A.Getippt = QStringLiteral("Der Hunt bellt");
    Protokoll.Schreiben(ptFalsch, A);
    A.Fehler = 1;
    // Getippt is still set from the wrong attempt, yet only the ptFalsch entry prints it.
    Protokoll.Schreiben(ptRichtig, A);
    A.Zeile = 2;
    Protokoll.Schreiben(ptWeiter, A);
    // With Zeile at 0, the 2 trained lines in the closing entry cannot come from this field.
    A.Zeile = 0;
    Clock.Advance(3600 * 1000);
    Protokoll.Schreiben(ptFertig, A);
    // The literal breaks after \xDC since b is also a hex digit. The text ends without a line
    // break, as CR LF stands only between entries.
    const QByteArray erwartet = "Tastwerk-Protokoll vom 01.03.2026:\rBenutzername: lena\rTrainingsbereich: Grundkurs\r"
                                "Trainingstitel: \xDC"
                                "bung\rOriginalanschl\xE4ge: 1.234\r\n"
                                "Startzeit: 09:05:07\r\n"
                                "\r\n"
                                "Zeile: 1/2 (Falsch)\rText: Der Hund bellt\r\n"
                                "Getippt: Der Hunt bellt\r\n"
                                "Zeile: 1/2 (Richtig)\rText: Der Hund bellt\r\n"
                                "Zeile: 2/2 (\xDC"
                                "bersprungen)\rText: Der Hund bellt\r\n"
                                "\r\n"
                                "Endzeit: 10:06:08\r\n"
                                "Trainingsdauer: 01:01:01\r\n"
                                "Das Training ist abgeschlossen.\rTrainierte Zeilen: 2\rFehleingaben: 1";
    EXPECT_EQ(tw::test::readFile(A.Dateiname), erwartet);
}

TEST_F(ProtokollDatei, ContinuationReadsTheEarlierLogBack)
{
    Protokoll.Schreiben(ptNeu, A);
    Protokoll.Schreiben(ptZurueck, A);
    Protokoll.Schreiben(ptBeenden, A);
    const QByteArray vorher = tw::test::readFile(A.Dateiname);

    // A second object has no entries of its own, so the earlier text can only come from the file.
    TProtokoll neu(Clock);
    Clock.Time = Clock.Time.addDays(1);
    neu.Schreiben(ptFortsetzen, A);
    EXPECT_EQ(tw::test::readFile(A.Dateiname), vorher); // not saved yet
    neu.Schreiben(ptRichtig, A);
    // The text read back is split at every line break, so each single CR comes back as CR LF.
    QByteArray gelesen = vorher;
    gelesen.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    EXPECT_EQ(tw::test::readFile(A.Dateiname),
              gelesen + "\r\n\rFortsetzungs-Zeit: 09:05:07\r\nZeile: 1/2 (Richtig)\rText: Der Hund bellt");
    // every CR of the earlier text became an entry boundary
    EXPECT_EQ(neu.Eintraege().first(), QStringLiteral("Tastwerk-Protokoll vom 01.03.2026:"));
    // The start time is that of the continuation, one day later, not the one in the earlier log.
    EXPECT_EQ(neu.Startzeit(), Clock.Time);
}

TEST_F(ProtokollDatei, ContinuationWithoutFileStartsEmpty)
{
    Protokoll.Schreiben(ptNeu, A);
    // No file was saved, so there is nothing to read back. The header held in memory is dropped,
    // leaving only the continuation entry, which begins with its own CR.
    Protokoll.Schreiben(ptFortsetzen, A);
    EXPECT_EQ(Protokoll.Eintraege(), QStringList{QStringLiteral("\rFortsetzungs-Zeit: 09:05:07")});
}

TEST_F(ProtokollDatei, OverwritesAReadOnlyFile)
{
    tw::test::writeFile(Dir, QStringLiteral("lena_Bereich_Titel.pro"), "alt");
    // The file has to be written before its write permission goes. ptBeenden is enough to save,
    // without a line event before it.
    QFile::setPermissions(A.Dateiname, QFileDevice::ReadOwner);
    Protokoll.Schreiben(ptNeu, A);
    Protokoll.Schreiben(ptBeenden, A);
    EXPECT_TRUE(tw::test::readFile(A.Dateiname).endsWith("\r\n\rDas Training wurde vorzeitig beendet!"));
}

TEST_F(ProtokollDatei, FailuresKeepTheEntriesInMemory)
{
    A.Dateiname = Dir.filePath(QStringLiteral("fehlt/x.pro")); // missing folder
    Protokoll.Schreiben(ptNeu, A);
    Protokoll.Schreiben(ptRichtig, A);
    EXPECT_FALSE(QFile::exists(A.Dateiname));
    // Three entries come from ptNeu and one from ptRichtig; the missing folder is not created.
    EXPECT_EQ(Protokoll.Eintraege().size(), 4);

    A.Dateiname.clear(); // no usable name
    Protokoll.Schreiben(ptRichtig, A);
    EXPECT_EQ(Protokoll.Eintraege().size(), 5);
    // The listing also shows that nothing was saved under another name.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList());
}

} // namespace
