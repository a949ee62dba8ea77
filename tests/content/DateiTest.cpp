/*
 * Tests how a training text becomes a TDatei: the file is decoded, split into lines and trimmed,
 * the first line gives the title and the rest go in pairs into the A and B of a record. The tests
 * put files into a temporary folder, load them and compare title, count and records. Markers in
 * {{...}} for second voice and audio are taken out of the text and turned into flags and a path.
 * Missing, unreadable, too short or too large files end with no title and no pairs rather than
 * with an error.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DatenC.h"
#include "KwTextFile.h"
#include "TestSupport.h"
#include "ZeilenC.h"

using tw::test::writeFile;

namespace {

// The folder need not exist: an audio name that finds no file still yields a path below it.
const QString Mp3 = QStringLiteral("/prog/Mp3Texte/");

TDateiRec P(const char *a, const char *b, const QString &mp3 = {}, bool a2 = false, bool b2 = false)
{
    return TDateiRec{QString::fromUtf8(a), QString::fromUtf8(b), mp3, a2, b2, {}};
}

struct LoadCase
{
    const char *name;
    QByteArray bytes; // UTF-8 file content
    QString titel;
    QList<TDateiRec> pairs;
};

// googletest finds this function by its name and prints the case name; without it a failing
// parameter would be shown as raw bytes.
void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

class DateiLoad : public ::testing::TestWithParam<LoadCase>
{};

} // namespace

TEST_P(DateiLoad, GivesTitleAndPairs)
{
    const LoadCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("t.txt"), c.bytes);
    TDatei d(path, Mp3);
    EXPECT_EQ(d.Filename, path);
    EXPECT_EQ(d.Titel, c.titel);
    ASSERT_EQ(d.Count(), c.pairs.size());
    for (int i = 0; i < d.Count(); ++i) {
        const TDateiRec r = d.Get(i);
        EXPECT_EQ(r.A, c.pairs[i].A) << i;
        EXPECT_EQ(r.B, c.pairs[i].B) << i;
        EXPECT_EQ(r.Mp3Filename, c.pairs[i].Mp3Filename) << i;
        EXPECT_EQ(r.AStimme2S, c.pairs[i].AStimme2S) << i;
        EXPECT_EQ(r.BStimme2S, c.pairs[i].BStimme2S) << i;
    }
}

// A missing B or an empty line becomes "-": mixedBreaks splits into T, A1, B1, A2, an empty line
// and B3, which gives (A1, B1), (A2, -) and (B3, -). Only the first {{+}} of a line is taken as a
// marker, audio names count only in A lines, and a name leading out of the audio folder leaves the
// path empty. endsAtNul passes its length of 13 because the bytes would otherwise stop at the NUL.
// The last argument names each test, so case names must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Datei, DateiLoad,
    ::testing::Values(
        LoadCase{"twoLinesNoPairs", "Titel\r\nA\r\n", QString(), {}}, LoadCase{"oneTitleLine", "Titel", QString(), {}},
        LoadCase{"emptyFile", "", QString(), {}}, LoadCase{"threeLinesNoFinalBreak", "T\r\nA\r\nB", "T", {P("A", "B")}},
        LoadCase{"oddLastAGetsDash", "T\nA1\nB1\nA2\n", "T", {P("A1", "B1"), P("A2", "-")}},
        LoadCase{"emptyLineAfterLastB", "T\r\nA\r\nB\r\n\r\n", "T", {P("A", "B"), P("-", "-")}},
        LoadCase{"mixedBreaks", "T\rA1\nB1\r\nA2\r\rB3", "T", {P("A1", "B1"), P("A2", "-"), P("B3", "-")}},
        LoadCase{"endsAtNul", QByteArray("T\nA\nB\n\0A2\nB2\n", 13), "T", {P("A", "B")}},
        LoadCase{"emptyTitle", "\nA\nB\n", "-", {P("A", "B")}},
        LoadCase{"trimmedEmptyLines", "T\n  \t\n \x01 \n", "T", {P("-", "-")}},
        LoadCase{"voiceNoSpace", "T\nHallo{{+}}Welt\nx\n", "T", {P("HalloWelt", "x", {}, true)}},
        LoadCase{
            "voiceKeepsInnerSpaces", "T\nHallo {{+}} Welt\nx {{+}}\n", "T", {P("Hallo  Welt", "x", {}, true, true)}},
        LoadCase{"secondVoiceMarkerStays", "T\na\na{{+}}b{{+}}c\n", "T", {P("a", "ab{{+}}c", {}, false, true)}},
        LoadCase{"voiceInTitleForAll",
                 "{{+}} \xC3\x9C"
                 "bungen\nA1\nB1\nA2\n",
                 "Übungen",
                 {P("A1", "B1", {}, true, true), P("A2", "-", {}, true, true)}},
        LoadCase{"audioMarker",
                 "T\nSatz eins {{satz1.mp3}}\nSatz eins\n",
                 "T",
                 {P("Satz eins", "Satz eins", Mp3 + "satz1.mp3")}},
        LoadCase{"audioNameTrimmed", "T\n{{ a b.mp3 }} Text\nx\n", "T", {P("Text", "x", Mp3 + "a b.mp3")}},
        LoadCase{"audioOnlyLine", "T\n{{+}}{{nur.mp3}}\nx\n", "T", {P("-", "x", Mp3 + "nur.mp3", true)}},
        LoadCase{"audioWindowsFolderMissing", "T\n{{Unter\\x.mp3}} a\nb\n", "T", {P("a", "b", Mp3 + "Unter/x.mp3")}},
        LoadCase{"audioOutOfFolderPlaysNothing", "T\n{{..\\x.mp3}} a\nb\n", "T", {P("a", "b")}},
        LoadCase{"bracesReversedStay", "T\n}} text {{\nx\n", "T", {P("}} text {{", "x")}},
        LoadCase{"emptyAudioName", "T\nab{{}}cd\nx\n", "T", {P("abcd", "x")}},
        LoadCase{"audioInBIsText", "T\na\nText {{x.mp3}}\n", "T", {P("a", "Text {{x.mp3}}")}},
        LoadCase{"tabsAndQuotes", "\tT\tT\t\nA\tB\n\xE2\x80\x9Cja\xE2\x80\x9D\n", "T\tT", {P("A B", "\"ja\"")}},
        LoadCase{"nbspIsNotTrimmed",
                 "T\n\xC2\xA0"
                 "a\nb\n",
                 "T",
                 {P("\xC2\xA0"
                    "a",
                    "b")}}),
    [](const auto &info) { return std::string(info.param.name); });

// A capital counts two, so "Haus" gives 5, and so do @, €, é, ? and !. A line feed counts nothing,
// while a carriage return counts one like the other signs of the string that gives 11.
TEST(Datei, CountKeystrokes)
{
    const struct
    {
        const char *text;
        int n;
    } cases[] = {
        {"Haus", 5},   {"haus.", 5}, {"", 0},  {"#+,-.<09 \t\r", 11}, {"äöüß", 4}, {"ÄÖÜ", 6},
        {"@€é?!", 10}, {"a\nb", 2},  {"é", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountKeystrokes(QString::fromUtf8(c.text)), c.n) << c.text;
}

TEST(Datei, OriginalCountSumsNonEmptyBLines)
{
    QTemporaryDir dir;
    // "Haus" 5 + "-" (empty B) nothing + "ab" 2; A lines never count.
    TDatei d(writeFile(dir, QStringLiteral("t.txt"), "T\nXXXX\nHaus\nA\n\nA\nab\n"));
    EXPECT_EQ(d.OriginalCount, 7);
    // The dash would count one keystroke and make the sum 8; the 7 above shows that the
    // placeholder is left out of it.
    EXPECT_EQ(d.Get(1).B, QStringLiteral("-"));
}

TEST(Datei, MissingAndShortFiles)
{
    QTemporaryDir dir;
    // A good file is loaded first, so the later checks prove that Load clears the old title, pairs
    // and count.
    TDatei d(writeFile(dir, QStringLiteral("t.txt"), "T\nA\nB\n"));
    ASSERT_EQ(d.Count(), 1);

    d.Load(dir.filePath(QStringLiteral("fehlt.txt")));
    EXPECT_TRUE(d.Filename.isEmpty());
    EXPECT_TRUE(d.Titel.isEmpty());
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.OriginalCount, 0);

    const QString two = writeFile(dir, QStringLiteral("zwei.txt"), "Titel\r\nA\r\n");
    d.Load(two);
    // A file that exists but is too short keeps its name, unlike the missing one above.
    EXPECT_EQ(d.Filename, two);
    EXPECT_TRUE(d.Titel.isEmpty());
    EXPECT_EQ(d.Count(), 0);
}

TEST(Datei, UnreadableFileIsAbsorbed)
{
    QTemporaryDir dir;
    // A folder passes the existence check but cannot be read as a text.
    const QString sub = dir.filePath(QStringLiteral("ordner.txt"));
    ASSERT_TRUE(QDir().mkpath(sub));
    TDatei d;
    EXPECT_NO_THROW(d.Load(sub));
    EXPECT_EQ(d.Count(), 0);
    EXPECT_TRUE(d.Titel.isEmpty());
}

TEST(Datei, GetPutOutOfRangeAndSharedListe)
{
    QTemporaryDir dir;
    TDatei d(writeFile(dir, QStringLiteral("t.txt"), "T\nA\nB\n"));
    EXPECT_EQ(d.Get(-1), TDateiRec());
    EXPECT_EQ(d.Get(1), TDateiRec());
    // Writing out of range neither appends nor throws; with one record, index 1 is the first one
    // past the end.
    d.Put(1, P("x", "y"));
    d.Put(-1, P("x", "y"));
    EXPECT_EQ(d.Count(), 1);
    d.Put(0, P("x", "y"));
    EXPECT_EQ(d.Items(0), P("x", "y"));

    // The list taken before Clear must keep its record, so that its holder is not affected when d
    // is emptied.
    const TDateiListe liste = d.GetListe();
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste.first().A, QStringLiteral("x"));
}

TEST(Datei, EncodingsAreDecoded)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("Grüße\r\nÄpfel\r\näpfel\r\n");
    // RTF is covered by the area loading test; its reader is tested on its own.
    for (TFileTextType t : {fttAnsi, fttUnicode, fttUtf8, fttUtf8Bom}) {
        const QString path = dir.filePath(QStringLiteral("e%1.txt").arg(int(t)));
        SaveTextToFile(path, text, t);
        TDatei d(path);
        EXPECT_EQ(d.Titel, QStringLiteral("Grüße")) << FileTextTypeName(t).toStdString();
        ASSERT_EQ(d.Count(), 1);
        EXPECT_EQ(d.Get(0).A, QStringLiteral("Äpfel"));
        EXPECT_EQ(d.Get(0).B, QStringLiteral("äpfel"));
    }
}

TEST(Zeilen, SplitAndTrim)
{
    // CRLF is one break, but LF CR are two, hence the extra empty line for "a\n\r". A break at the
    // end opens no further line, and no text gives no lines at all, whereas a lone break gives one
    // empty line.
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r\n\r\nb\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitTextLines(QStringLiteral("\n")), QStringList{""});
    EXPECT_EQ(SplitTextLines(QString()), QStringList());
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\r")), QStringList{"a"});
    EXPECT_EQ(SplitTextLines(QStringLiteral("a\n\r")), (QStringList{"a", ""}));
    EXPECT_EQ(TrimText(QStringLiteral("\x01 a b\t\x1f ")), QStringLiteral("a b"));
    EXPECT_EQ(TrimRightText(QStringLiteral(" a \r\n")), QStringLiteral(" a"));
}

// The limits of a training file: up to them it loads, past them it is left out like an
// unreadable file. Bare line breaks are the costly case (a pair record per two bytes).
TEST(DateiGrenzen, ZeilenUndGroesse)
{
    QTemporaryDir dir;
    const QByteArray rest = "T\r\nA\r\n";
    // With a limit of 10 the first row would have a title and nine empty lines, thus five pairs,
    // the last filled up with a dash: limit / 2. The size rows start with 6 bytes for title and A
    // and let B take up the rest to the exact limit, or one byte more.
    const struct
    {
        const char *name;
        QByteArray bytes;
        int pairs;
    } faelle[] = {
        {"limit lines", "T\n" + QByteArray(MaxTrainingsdateiZeilen - 1, '\n'), int(MaxTrainingsdateiZeilen / 2)},
        {"one line more", "T\n" + QByteArray(MaxTrainingsdateiZeilen, '\n'), 0},
        {"limit size", rest + QByteArray(MaxTrainingsdateiBytes - rest.size(), 'b'), 1},
        {"one byte more", rest + QByteArray(MaxTrainingsdateiBytes - rest.size() + 1, 'b'), 0},
    };
    for (const auto &f : faelle) {
        const TDatei d(writeFile(dir, QString::fromLatin1(f.name), f.bytes));
        EXPECT_EQ(d.Count(), f.pairs) << f.name;
        EXPECT_EQ(d.Titel.isEmpty(), f.pairs == 0) << f.name;
    }
}
