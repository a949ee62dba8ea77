/*
 * Checks the table that turns characters into spoken words: how lines are parsed, how one of
 * several alternatives is chosen, and where and in which encoding the file is read. Ordinary lines
 * become entries for FindCharStr, while lines starting with 1= to 4= fill four fixed lists with
 * getters of their own. Parsing cases go through LoadFromText by way of Tabelle; file cases set
 * Filename and call LoadListe, or let the constructor find and load the file.
 */
#include <gtest/gtest.h>

#include "QStringDruck.h"

#include "SpracheCharTextC.h"
#include "TestSupport.h"

#include <QDir>

namespace {

// Gives each case a fresh table, because loading appends to what is already there.
TSpracheCharText Tabelle(const QString &text)
{
    TSpracheCharText t;
    t.LoadFromText(text);
    return t;
}

QString Fixture()
{
    return tw::test::sourceDir() + QStringLiteral("/tests/content/fixtures/SpracheCharText-klein.txt");
}

} // namespace

struct EintragFall
{
    const char *zeilen;
    const char *zeichen;
    int zusatz;
    const char *erwartet;
};

// One table text per case; FindCharStr of the given characters must give the expected text.
TEST(SpracheCharText, EntriesAndLookups)
{
    // Zusatz 0 and 1 both take the first alternative and 2 the second; a number beyond the list
    // falls back to the first. The words of several characters are joined by one blank, and
    // characters without an entry add nothing, so "xax" gives just "A". The literal with \x01 is
    // split in two because the hex escape would otherwise swallow the letter a after it.
    const EintragFall faelle[] = {
        {"a=\"Alpha\"|\"Anton\"", "a", 0, "Alpha"},
        {"a=\"Alpha\"|\"Anton\"", "a", 1, "Alpha"},
        {"a=\"Alpha\"|\"Anton\"", "a", 2, "Anton"},
        {"a=\"Alpha\"|\"Anton\"", "a", 3, "Alpha"}, // fewer alternatives than Zusatz: the first
        {"a=\"Alpha\"|\"Anton\"", "a", 5, "Alpha"},
        {"a=Alpha", "a", 0, ""}, // no double quote anywhere
        {"; Kommentar \"x\"\n;=\"Semikolon\"", ";", 0, "Semikolon"},
        {";x=\"y\"", ";x", 0, ""}, // neither comment nor entry
        {"x=\"\"", "x", 0, ""},    // entry without alternatives
        {"a=\"A\"\nb=\"B\"", "ab", 0, "A B"},
        {"b=\"B\"", "ab", 0, "B"},
        {"a=\"A\"\na=\"zwei\"", "a", 0, "A"}, // the first entry counts
        {"  \t\x01"
         "a=\"A\"",
         "a", 0, "A"},                                           // leading blanks and controls go
        {"a= \" Alpha \" || \"\" | \"Anton\"", "a", 2, "Anton"}, // empty pieces are dropped
        {"q=\"sag \"hi\"\"", "q", 0, "sag \"hi\""},              // only one pair of quotes goes
        {"a=Al\"pha", "a", 0, "Al\"pha"},
        {"5=\"fünf\"", "5", 0, "fünf"},
        {"==\"gleich\"\n|=\"Strich\"", "=|", 0, "gleich Strich"},
        {"a=\"A\"\r\nb=\"B\"\rc=\"C\"\nd=\"D\"", "abcd", 0, "A B C D"},
        {"-=\"eins\"|\"zwei\"", "--", 2, "zwei zwei"}, // Zusatz applies to every character
        {"a=\"A\"", "xax", 0, "A"},
    };
    for (const EintragFall &f : faelle) {
        const TSpracheCharText t = Tabelle(QString::fromUtf8(f.zeilen));
        EXPECT_EQ(t.FindCharStr(QString::fromUtf8(f.zeichen), f.zusatz), QString::fromUtf8(f.erwartet))
            << f.zeilen << " / " << f.zeichen << " / " << f.zusatz;
    }
}

TEST(SpracheCharText, CountsEveryEntryLineAndNoOtherLine)
{
    const TSpracheCharText t = Tabelle(
        QStringLiteral("; \"x\"\n\n   "
                       "\na=\"A\"\na=\"B\"\nx=\"\"\nab\"c\n1=\"Z\"\n2=\"L\"\n3=\"A\"\n4=\"S\"\na\"\n;=\"S\"\n"));
    EXPECT_EQ(t.Count(), 4); // a, a, x, ;
    // Get counts from 0, and an entry whose only alternative is empty still takes its place in the
    // table.
    EXPECT_EQ(t.Get(2).C, QChar(u'x'));
    EXPECT_TRUE(t.Get(2).E.isEmpty());
}

TEST(SpracheCharText, FixedListsTakeTheNumberedAlternativeOrTheLast)
{
    const TSpracheCharText t = Tabelle(QStringLiteral("1=\"erste\"\n2=\"leer\"\n3=\"akut\"|\"gravis\"\n"
                                                      "4=\"s1\"|\"s2\"|\"s3\"\n1=\"zweite\"\n"));
    // For a fixed list the later line wins, unlike ordinary entries, where the first one counts.
    EXPECT_EQ(t.GetZeilenschaltung(1), u"zweite");
    EXPECT_EQ(t.GetLeerzeile(1), u"leer");
    EXPECT_EQ(t.GetLeerzeile(4), u"leer");
    EXPECT_EQ(t.GetAkzent(1), u"akut");
    EXPECT_EQ(t.GetAkzent(3), u"gravis");
    EXPECT_EQ(t.GetSonstiges(2), u"s2");
    // Number 6 of three alternatives gives the last one, whereas FindCharStr would fall back to
    // the first.
    EXPECT_EQ(t.GetSonstiges(6), u"s3");
    EXPECT_EQ(t.Count(), 0);

    const TSpracheCharText ohneQuote = Tabelle(QStringLiteral("1=erste\n4=\"\"\n"));
    EXPECT_EQ(ohneQuote.GetZeilenschaltung(1), u"");
    EXPECT_EQ(ohneQuote.GetSonstiges(1), u"");
}

TEST(SpracheCharText, ClearEmptiesEverythingButFilename)
{
    TSpracheCharText t;
    t.Filename = Fixture();
    ASSERT_TRUE(t.LoadListe());
    const int n = t.Count();
    EXPECT_GT(n, 0);
    // After the second load each entry is there twice; lookups stay the same because the first
    // match is taken.
    EXPECT_TRUE(t.LoadListe()); // appends, does not clear
    EXPECT_EQ(t.Count(), 2 * n);
    EXPECT_EQ(t.FindCharStr(u".", 0), u"Punkt");

    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.Filename, Fixture());
    EXPECT_EQ(t.FindCharStr(u".", 0), u"");
    EXPECT_EQ(t.GetZeilenschaltung(1), u"");
    EXPECT_EQ(t.GetSonstiges(1), u"");

    // A cleared table can be filled again, here entry by entry without a file.
    t.Add({QChar(u'.'), {QStringLiteral("Dot")}});
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.FindCharStr(u"..", 0), u"Dot Dot");
}

TEST(SpracheCharText, MissingFileLeavesTheTableEmpty)
{
    QTemporaryDir dir;
    TSpracheCharText t(dir.path());
    // With no file in either place, Filename ends up as the path directly in the given directory,
    // not the one under Config.
    EXPECT_EQ(t.Filename, QDir(dir.path()).filePath(QStringLiteral("SpracheCharText.txt")));
    EXPECT_FALSE(t.LoadListe());
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.FindCharStr(u".,-", 1), u"");
    // An empty list has no last alternative to fall back on, so the getters must give an empty
    // text for any of these numbers.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(t.GetZeilenschaltung(i), u"");
        EXPECT_EQ(t.GetLeerzeile(i), u"");
        EXPECT_EQ(t.GetAkzent(i), u"");
        EXPECT_EQ(t.GetSonstiges(i), u"");
    }
}

TEST(SpracheCharText, FindsTheFileInConfigFirstThenBesideTheProgram)
{
    QTemporaryDir dir;
    const QString neben = tw::test::writeFile(dir, QStringLiteral("SpracheCharText.txt"), "a=\"neben\"\n");
    {
        // The constructor with a directory loads at once, so the lookup works without a call of
        // LoadListe.
        TSpracheCharText t(dir.path());
        EXPECT_EQ(t.Filename, neben);
        EXPECT_EQ(t.FindCharStr(u"a", 0), u"neben");
    }
    const QString config = tw::test::writeFile(dir, QStringLiteral("Config/SpracheCharText.txt"), "a=\"config\"\n");
    TSpracheCharText t(dir.path());
    EXPECT_EQ(t.Filename, config);
    EXPECT_EQ(t.FindCharStr(u"a", 0), u"config");
    // A count of 1 shows that the file in Config replaces the one beside the program and is not
    // merged with it.
    EXPECT_EQ(t.Count(), 1);
}

TEST(SpracheCharText, ReadsTheFileInEveryEncoding)
{
    const QString zeilen = QStringLiteral("€=\"Euro\"\r\nä=\"a Umlaut\"\r\n");
    // UTF-16 with a byte order mark, low byte first. The loop splits each unit by hand, so the
    // bytes do not depend on the machine: the euro sign U+20AC becomes AC 20.
    QByteArray utf16("\xff\xfe", 2);
    for (QChar c : zeilen) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    // In Windows-1252 the euro sign is the byte 80 and ä is E4. Neither forms valid UTF-8 here,
    // which is what tells this text from UTF-8 without a byte order mark.
    const QByteArray ansi("\x80=\"Euro\"\r\n\xe4=\"a Umlaut\"\r\n");
    const QByteArray utf8Bom = "\xef\xbb\xbf" + zeilen.toUtf8();
    for (const QByteArray &bytes : {utf16, ansi, zeilen.toUtf8(), utf8Bom}) {
        QTemporaryDir dir;
        TSpracheCharText t;
        t.Filename = tw::test::writeFile(dir, QStringLiteral("t.txt"), bytes);
        ASSERT_TRUE(t.LoadListe());
        EXPECT_EQ(t.FindCharStr(u"€ä", 0), u"Euro a Umlaut") << bytes.toHex().toStdString();
    }
}
