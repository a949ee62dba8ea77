/*
 * Tests the two sorted lists that a folder scan fills: TKat from small area files, each naming a
 * title and a folder, and TDaten from text files that contain at least one pair. A file has to
 * pass the wildcard filter, is read, and goes in by its sort key, so positions follow the titles
 * and not the file names. Both lists keep an active index, which a new Load sets back to -1, and
 * look up entries by file name.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "DatenC.h"
#include "KwTextFile.h"
#include "TestSupport.h"

using tw::test::writeFile;

namespace {

TKatRec K(const QString &titel, const QString &filename = {})
{
    return TKatRec{titel, QStringLiteral("/p/"), filename};
}

QStringList Titles(const TKat &k)
{
    QStringList t;
    for (int i = 0; i < k.Count(); ++i)
        t << k.Get(i).Titel;
    return t;
}

QStringList Titles(const TDaten &d)
{
    QStringList t;
    for (int i = 0; i < d.Count(); ++i)
        t << d.Get(i).Titel;
    return t;
}

} // namespace

TEST(Daten, SortKey)
{
    // ü becomes ue and ß becomes ss, in lower case, so "Übungen" and "Uebungen" share one key.
    EXPECT_EQ(MakeSortKey(QStringLiteral("Übungen")), QStringLiteral("uebungen"));
    EXPECT_EQ(MakeSortKey(QStringLiteral("GROẞE Straße ÄÖ")), QStringLiteral("grosse strasse aeoe"));
}

TEST(Daten, AddSortsAndPutsLaterEqualKeysFirst)
{
    TKat k;
    k.Add(K("b"));
    k.Add(K("A"));
    k.Add(K("ä"));
    EXPECT_EQ(Titles(k), (QStringList{"A", "ä", "b"}));

    TKat u;
    u.Add(K("Übungen", "1"));
    u.Add(K("Uebungen", "2"));
    u.Add(K("zz"));
    u.Add(K("UEBUNGEN", "3"));
    // Three entries have the key "uebungen"; a new entry goes in front of its equals, so the last
    // one added comes first.
    EXPECT_EQ(Titles(u), (QStringList{"UEBUNGEN", "Uebungen", "Übungen", "zz"}));
}

TEST(Daten, ListShape)
{
    TKat k;
    EXPECT_EQ(k.TitelTextString(), QString());
    EXPECT_EQ(k.FindFilename(QStringLiteral("a.kat")), -1);
    k.Add(K("A ", "/d/Basis/lektion1.txt"));
    k.Add(K("B \r\n", "/d/x/Zwei.kat"));
    EXPECT_EQ(k.TitelTextString(), QStringLiteral("A \r\nB"));

    // Only the last part of the path counts, without regard to case and with either slash as
    // separator. A path that ends in a separator has no such part and finds nothing, and a mere
    // piece of a name does not match.
    EXPECT_EQ(k.FindFilename(QStringLiteral("C:\\x\\Lektion1.TXT")), 0);
    EXPECT_EQ(k.FindFilename(QStringLiteral("/anders/zwei.KAT")), 1);
    EXPECT_EQ(k.FindFilename(QStringLiteral("/d/Basis/")), -1);
    EXPECT_EQ(k.FindFilename(QStringLiteral("lektion")), -1);

    EXPECT_EQ(k.AktivNr(), -1);
    k.SetAktivNr(1);
    EXPECT_EQ(k.AktivNr(), 1);
    // Count() is one past the last index; an index out of range sets -1 instead of keeping the old
    // one.
    k.SetAktivNr(k.Count());
    EXPECT_EQ(k.AktivNr(), -1);
    k.SetAktivNr(0);
    k.SetAktivNr(-5);
    EXPECT_EQ(k.AktivNr(), -1);

    EXPECT_EQ(k.Get(2), TKatRec());
    EXPECT_EQ(k.Get(-1), TKatRec());
    k.Put(2, K("C"));
    EXPECT_EQ(k.Count(), 2);
    k.Put(1, K("0"));
    EXPECT_EQ(k.Items(1).Titel, QStringLiteral("0"));
    // Put does not re-sort, but later insertions see the new title.
    k.Add(K("1"));
    // The old title "B" would have put "1" at the front. "A " stays first, so after Put the list
    // need not be in key order.
    EXPECT_EQ(Titles(k), (QStringList{"A ", "0", "1"}));

    k.SetAktivNr(1);
    k.Clear();
    EXPECT_EQ(k.Count(), 0);
    EXPECT_EQ(k.AktivNr(), -1);
}

TEST(Daten, Wildcards)
{
    // As on Windows, *.* also takes names without a dot, and a final dot in the pattern may go
    // unmatched. Blanks around the pattern are dropped, a blank pattern matches "a", and brackets
    // are plain characters, so "[a].txt" does not match "a.txt".
    const struct
    {
        const char *name;
        const char *pattern;
        bool match;
    } cases[] = {
        {"text.txt", "*.txt", true},
        {"text.txte", "*.txt", false},
        {"TEXT.TXT", "*.txt", true},
        {"Übung.TXT", "übung.*", true},
        {"a", "*.*", true},
        {"a", "", true},
        {"a", "  ", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abc", "abc.", true},
        {"abc.", "abc..", true},
        {"x.kat", " *.kat ", true},
        {"a.b.c", "*.c", true},
        {"abab", "*ab", true},
        {"aaab", "a*a*b", true},
        {"ab", "a*b*c", false},
        {"[a].txt", "[a].txt", true},
        {"a.txt", "[a].txt", false},
        {"lektion", "*", true},
        {"x", "?", true},
        {"", "?", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MatchesWildcard(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.match)
            << c.name << " ~ " << c.pattern;
}

TEST(Daten, ReadKatFile)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("Basis")));
    QDir().mkpath(dir.filePath(QStringLiteral("Zwei/Drei")));
    const QString base = dir.path() + QStringLiteral("/");
    // A line starting with "0 " gives the title, one with "1 " the folder. Reading ends as soon as
    // both are known: "Erster" is kept when the folder came first, while "Neu" replaces "Alt"
    // because the folder is still open. A folder that is missing or leads out of the area leaves
    // the path empty, even where, as in dotDotOutOfTheArea, the way leads back in.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString titel;
        QString path;
    } cases[] = {
        {"plain", "0 Grundreihe\r\n1 Basis\r\n", "Grundreihe", base + "Basis/"},
        {"folderFirstStopsReading", "1 Basis\n0 Erster\n0 Zweiter\n", "Erster", base + "Basis/"},
        {"laterLineReplacesEarlier", "0 Alt\n0 Neu\n1 Basis\n", "Neu", base + "Basis/"},
        {"valueKeepsInnerSpaces", "  0   Titel  mit  Luecken  \n1 Zwei/Drei/\n", "Titel  mit  Luecken",
         base + "Zwei/Drei/"},
        {"backslashFolder", "0 T\n1 Zwei\\Drei\n", "T", base + "Zwei/Drei/"},
        {"caseAsOnWindows", "0 T\r\n1 zwei\\DREI\r\n", "T", base + "Zwei/Drei/"},
        {"dotDotInside", "0 T\n1 Zwei\\..\\Basis\n", "T", base + "Basis/"},
        {"dotDotOutOfTheArea", "0 T\n1 ..\\" + QFileInfo(dir.path()).fileName().toUtf8() + "\\Basis\n", "T", ""},
        {"bareZeroIsTitle", "0\n1 Basis\n", "0", base + "Basis/"},
        {"controlOnlyTitle", "0 \x01\n1 Basis\n", "-", base + "Basis/"},
        {"tabIsNoSeparator", "0\tT\n1 Basis\n", "", base + "Basis/"},
        {"missingFolder", "0 T\n1 Fehlt\n", "T", ""},
        {"absoluteStaysBelow", "0 T\n1 /Basis\n", "T", base + "Basis/"},
        {"ignoredKeys", "# Kommentar\n00 X\n2 Y\n0 T\n1 Basis", "T", base + "Basis/"},
        {"noFolderLine", "0 T\n", "T", ""},
    };
    for (const auto &c : cases) {
        const QString path = writeFile(dir, QStringLiteral("%1.kat").arg(c.name), c.bytes);
        const TKatRec r = ReadKatFile(path);
        EXPECT_EQ(r.Titel, c.titel) << c.name;
        EXPECT_EQ(r.Path, c.path) << c.name;
        EXPECT_EQ(r.Filename, path) << c.name;
    }
    EXPECT_EQ(ReadKatFile(base + QStringLiteral("fehlt.kat")), TKatRec());
}

TEST(Daten, KatLoadListsOnlyCompleteAreas)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("a")));
    writeFile(dir, QStringLiteral("1.kat"), "0 b-Bereich\n1 a\n");
    writeFile(dir, QStringLiteral("2.KAT"), "0 A-Bereich\n1 a\n");
    // From here on each entry fails one rule: folder missing, title missing, wrong extension, and
    // a folder that merely bears a matching name.
    writeFile(dir, QStringLiteral("3.kat"), "0 Ohne Ordner\n1 fehlt\n");
    writeFile(dir, QStringLiteral("4.kat"), "1 a\n");
    writeFile(dir, QStringLiteral("5.katx"), "0 Falsche Endung\n1 a\n");
    QDir().mkpath(dir.filePath(QStringLiteral("ordner.kat")));

    TKat k(dir.path(), QStringLiteral("*.kat"));
    EXPECT_EQ(Titles(k), (QStringList{"A-Bereich", "b-Bereich"}));
    EXPECT_EQ(k.Get(0).Filename, dir.path() + QStringLiteral("/2.KAT"));
    EXPECT_EQ(k.Get(0).Path, dir.path() + QStringLiteral("/a/"));

    k.SetAktivNr(0);
    // An empty filter lists nothing here, although MatchesWildcard takes an empty pattern as a
    // match.
    k.Load(dir.path() + QStringLiteral("/"), QString());
    EXPECT_EQ(k.Count(), 0);
    EXPECT_EQ(k.AktivNr(), -1);
    k.Load(dir.filePath(QStringLiteral("fehlt")), QStringLiteral("*.kat"));
    EXPECT_EQ(k.Count(), 0);
}

TEST(Daten, DatenLoadKeepsFilesWithPairs)
{
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("b.txt"), "Zweite Lektion\nab\nab\n");
    writeFile(dir, QStringLiteral("a.TXT"), "Erste Lektion\nHaus\nHaus\nx\nx\n");
    writeFile(dir, QStringLiteral("kurz.txt"), "Nur Titel\nA\n");
    writeFile(dir, QStringLiteral("c.txte"), "Falsch\na\nb\n");
    writeFile(dir, QStringLiteral("d.md"), "Andere\na\nb\n");
    SaveTextToFile(dir.filePath(QStringLiteral("r.rtf")), QStringLiteral("Rtf-Lektion\r\nä\r\nä\r\n"), fttRtf);
    QDir().mkpath(dir.filePath(QStringLiteral("sub.txt")));

    // The filter holds several patterns separated by blanks, and two blanks in a row do no harm.
    TDaten d(dir.path(), QStringLiteral("*.txt  *.rtf"));
    EXPECT_EQ(d.Path, dir.path() + QStringLiteral("/"));
    EXPECT_EQ(Titles(d), (QStringList{"Erste Lektion", "Rtf-Lektion", "Zweite Lektion"}));
    const TDatenRec erste = d.Get(0);
    EXPECT_EQ(erste.Filename, dir.path() + QStringLiteral("/a.TXT"));
    // Five for "Haus" with its capital and one for "x", counted in the B lines.
    EXPECT_EQ(erste.OriginalCount, 6);
    ASSERT_EQ(erste.Daten.size(), 2);
    EXPECT_EQ(erste.Daten.at(1).B, QStringLiteral("x"));
    EXPECT_EQ(d.FindFilename(QStringLiteral("B.txt")), 2);

    d.SetAktivNr(1);
    d.Load(dir.filePath(QStringLiteral("fehlt")), QStringLiteral("*.txt"));
    EXPECT_EQ(d.Count(), 0);
    EXPECT_TRUE(d.Path.isEmpty());
    EXPECT_EQ(d.AktivNr(), -1);

    d.Load(dir.path(), QString());
    EXPECT_TRUE(d.Path.isEmpty());
}

TEST(Daten, DatenPassesAudioFolder)
{
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("a.txt"), "T\nSatz {{s.mp3}}\nSatz\n");
    TDaten d;
    // Set before Load, because the audio paths are built while the texts are read. They get their
    // slash although the folder is given without one at the end.
    d.Mp3Ordner = QStringLiteral("/prog/Mp3Texte");
    d.Load(dir.path(), QStringLiteral("*.txt"));
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Get(0).Daten.at(0).Mp3Filename, QStringLiteral("/prog/Mp3Texte/s.mp3"));
}
