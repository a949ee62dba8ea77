/*
 * Checks the analysis that turns a text into words to type and text to speak. Split cuts a text
 * into words, their parts and the chunks in SprichSl, which GetSprichSlStr joins into one spoken
 * text; SplitText, SpeakLetters and DescribeChar are tested as single steps. Tests of structure
 * use an empty table, since parts and positions come from the text alone, while tests of spoken
 * text use a small table with telling words. An object is reused for the cases of a test, so each
 * call must replace the result of the one before.
 */
#include <gtest/gtest.h>

#include "QStringDruck.h"

#include "TestSupport.h"
#include "VorlageC.h"

namespace {

// A TVorlage over the small test table, whose words name their role ("S4" = before lower case).
std::unique_ptr<TVorlage> MitTestTabelle()
{
    // The path lies in the source tree, so the tests use the fixture as checked in and not an
    // installed table.
    auto t = std::make_unique<TSpracheCharText>();
    t->Filename = tw::test::sourceDir() + QStringLiteral("/tests/content/fixtures/SpracheCharText-klein.txt");
    EXPECT_TRUE(t->LoadListe());
    return std::make_unique<TVorlage>(std::move(t));
}

const char *TypName(TVorlageWortTeileTyp t)
{
    // Indexed by the value of the enum, so the names must keep its order, and a new kind needs a
    // name here.
    static const char *namen[] = {"None", "ZS", "LZ", "Text", "Grenze", "Satz", "Strich"};
    return namen[t];
}

// The parts of every word as «text|kind|Zusatz», words separated by " / ", a "+" after a
// word with PauseS.
std::string Teile(const TVorlage &v)
{
    std::string r;
    for (const TVorlageWortRec &w : v.Wort) {
        if (!r.empty())
            r += " / ";
        for (std::size_t i = 0; i < w.Teile.size(); ++i) {
            const TVorlageWortTeileRec &t = w.Teile[i];
            // Only the parts after the first get a blank in front; the conditional relies on that
            // blank and not on the length of the result.
            r += (i ? " " : "") + t.Text.toStdString() + "|" + TypName(t.Typ) + "|" + std::to_string(t.Zusatz);
        }
        if (w.PauseS)
            r += " +";
    }
    return r;
}

} // namespace

TEST(Vorlage, PartsZusatzAndPauses)
{
    struct Fall
    {
        const char *text;
        const char *teile;
    };
    // A sentence mark after a word sets PauseS, but not after a number: "3." and "$FF." get none,
    // "x1." does. Marks inside a word do not cut it, as in "3.5" and "a:b", while a slash or dash
    // does. For dashes Zusatz tells the position, from 1 standing alone to 5 for several; for
    // double quotes 1 opens and 2 closes.
    const Fall faelle[] = {
        {"Ende.", "Ende|Text|0 .|Satz|0 +"},
        {"3.", "3|Text|0 .|Satz|0"},
        {"$FF.", "$FF|Text|0 .|Satz|0"},
        {"x1.", "x1|Text|0 .|Satz|0 +"},
        {".", ".|Satz|0"},
        {"z.B.", "z.B|Text|0 .|Satz|0 +"},
        {"3.5 a:b", "3.5|Text|0 / a:b|Text|0"},
        {"Na...", "Na|Text|0 ...|Satz|0 +"},
        {"Was?!", "Was|Text|0 ?!|Satz|0 +"},
        {"Haus-Tür", "Haus|Text|0 -|Strich|3 Tür|Text|0"},
        {"Haus- und", "Haus|Text|0 -|Strich|2 / und|Text|0"},
        {"a - b", "a|Text|0 / -|Strich|1 + / b|Text|0"},
        {"-5 -x", "-|Strich|4 5|Text|0 / -|Strich|2 x|Text|0"},
        {"--", "--|Strich|5"},
        {"a--b", "a|Text|0 --|Strich|5 b|Text|0"},
        {"-, (- -\" \"-", "-|Strich|1 ,|Satz|0 + / (|Grenze|0 -|Strich|1 + / -|Strich|1 \"|Grenze|2 / "
                          "\"|Grenze|1 -|Strich|1 +"},
        {"\"Hallo\"", "\"|Grenze|1 Hallo|Text|0 \"|Grenze|2"},
        {"\"-x", "\"|Grenze|1 -|Strich|1 x|Text|0"},
        {"(\"Hallo\")", "(\"|Grenze|1 Hallo|Text|0 \")|Grenze|2"},
        {"geht's", "geht's|Text|0"},
        {"'so'", "'|Grenze|0 so|Text|0 '|Grenze|0"},
        {"(so!)", "(|Grenze|0 so|Text|0 !|Satz|0 )|Grenze|0 +"},
        {"Ende.)", "Ende|Text|0 .|Satz|0 )|Grenze|0 +"},
        {"a/b", "a|Text|0 /|Grenze|0 b|Text|0"},
        {"a\tb", "a\tb|Text|0"},
        {"x:", "x|Text|0 :|Satz|0 +"},
    };
    // The table is empty because kind, Zusatz and pauses must not depend on whether a character
    // has a spoken name.
    TVorlage v(std::make_unique<TSpracheCharText>());
    for (const Fall &f : faelle) {
        v.Split(QString::fromUtf8(f.text));
        EXPECT_EQ(Teile(v), f.teile) << f.text;
    }
}

TEST(Vorlage, PositionsCountALineBreakAsOneCharacter)
{
    struct Fall
    {
        const char *text;
        std::vector<std::pair<int, int>> positionen;
        const char *teile;
    };
    // LF, CR and CR LF each take one position, so "ab cd\r\nef" has its break at 5 and "ef" at 6,
    // just as with LF alone. After a word, breaks in a row are paired with overlap: three of them
    // at 2, 3 and 4 give two blank lines at 2 and 3, each of length 2. Blanks between two breaks
    // keep them single breaks, and a single break at the end of the text gives no word.
    const Fall faelle[] = {
        {"ab cd\nef", {{0, 2}, {3, 2}, {5, 1}, {6, 2}}, "ab|Text|0 / cd|Text|0 / \r|ZS|0 + / ef|Text|0"},
        {"ab cd\r\nef", {{0, 2}, {3, 2}, {5, 1}, {6, 2}}, "ab|Text|0 / cd|Text|0 / \r|ZS|0 + / ef|Text|0"},
        {"ab\rcd\n", {{0, 2}, {2, 1}, {3, 2}}, "ab|Text|0 / \r|ZS|0 + / cd|Text|0"},
        {"ab\n\ncd", {{0, 2}, {2, 2}, {4, 2}}, "ab|Text|0 / \r\r|LZ|0 + / cd|Text|0"},
        {"ab\n\n\ncd", {{0, 2}, {2, 2}, {3, 2}, {5, 2}}, "ab|Text|0 / \r\r|LZ|0 + / \r\r|LZ|0 + / cd|Text|0"},
        {"ab\n  \ncd", {{0, 2}, {2, 1}, {5, 1}, {6, 2}}, "ab|Text|0 / \r|ZS|0 + / \r|ZS|0 + / cd|Text|0"},
        {"  ab   cd  ", {{2, 2}, {7, 2}}, "ab|Text|0 / cd|Text|0"},
    };
    TVorlage v(std::make_unique<TSpracheCharText>());
    for (const Fall &f : faelle) {
        v.Split(QString::fromUtf8(f.text));
        EXPECT_EQ(Teile(v), f.teile) << f.text;
        std::vector<std::pair<int, int>> ist;
        for (const TVorlageWortRec &w : v.Wort)
            ist.emplace_back(w.ReSelStart, w.ReSelLength);
        EXPECT_EQ(ist, f.positionen) << f.text;
        EXPECT_EQ(v.Count(), int(f.positionen.size()));
    }
}

TEST(Vorlage, EmptyAndBlankTexts)
{
    auto vorlage = MitTestTabelle();
    TVorlage &v = *vorlage;
    // Fills the object first; otherwise the empty texts below could not show that Split drops the
    // old words.
    v.Split(QStringLiteral("Vorher."));
    ASSERT_EQ(v.Count(), 1);
    // Covers the null string as well as the empty one; both must give no words.
    for (const QString &s : {QString(), QStringLiteral(""), QStringLiteral("     "), QStringLiteral("\t")}) {
        v.Split(s);
        EXPECT_EQ(v.Count(), s == u"\t" ? 1 : 0); // a TAB is a word, but nothing to say
        EXPECT_TRUE(v.GetSprichSlStr().isEmpty());
    }
    // With no word before them, three breaks give three blank lines; after a word the same three
    // would give only two.
    v.Split(QStringLiteral("\n\n\r\n"));
    EXPECT_EQ(Teile(v), "\r\r|LZ|0 + / \r\r|LZ|0 + / \r\r|LZ|0 +");
    EXPECT_EQ(v.GetSprichSlStr(), u"LZ LZ LZ");
    v.Clear();
    EXPECT_EQ(v.Count(), 0);
    EXPECT_TRUE(v.SprichSl.empty());
}

TEST(Vorlage, SplitTextSegments)
{
    struct Fall
    {
        const char *text;
        const char *segmente; // «kind:text» separated by spaces; Z number, T letters, P punctuation, S other
    };
    // Leading zeros are set apart within the number, even in "0x1f", which becomes "0 x1f". A
    // hexadecimal number is taken up to $7FFFFFFF; beyond that the dollar sign falls to the other
    // characters and the digits are read as a plain number. A comma belongs to a number only
    // between digits, a tab leaves no segment, and only certain accented letters count as letters:
    // ñ and Õ do not.
    const Fall faelle[] = {
        {"007", "Z:0 0 7"},
        {"0", "Z:0"},
        {"100", "Z:100"},
        {"3,5", "Z:3,5"},
        {"3.5.7", "Z:3.5.7"},
        {"0,5", "Z:0 ,5"},
        {"+5", "Z:+5"},
        {"$FF", "Z:$FF"},
        {"0x1f", "Z:0 x1f"},
        {"$7FFFFFFF", "Z:$7FFFFFFF"},
        {"$80000000", "S:$ Z:80000000"},
        {"0x", "Z:0 T:x"},
        {",5", "P:, Z:5"},
        {"5,", "Z:5 P:,"},
        {"A4", "T:A Z:4"},
        {"geht's", "T:geht P:' T:s"},
        {"50%", "Z:50 S:%"},
        {"a\tb", "T:a T:b"},
        {"Señor", "T:Se S:ñ T:or"},
        {"ÀÉÎÕ", "T:ÀÉÎ S:Õ"},
        {"ẞ", "T:ẞ"},
    };
    TVorlage v(std::make_unique<TSpracheCharText>());
    for (const Fall &f : faelle) {
        v.SplitText(QString::fromUtf8(f.text));
        std::string r;
        for (const TVorlageSprachtextRec &s : v.Sprachtexte()) {
            // Indexed by the Typ of the segment, so the order of the letters must match the enum;
            // the dash at index 0 appears in none of the expected results.
            static const char kinds[] = "-TZPS";
            r += (r.empty() ? "" : " ") + std::string(1, kinds[s.Typ]) + ":" + s.Text.toStdString();
        }
        EXPECT_EQ(r, f.segmente) << f.text;
    }
}

TEST(Vorlage, SpaceLeadingZeros)
{
    // A blank follows each leading zero that has something after it, so a single "0" stays as it
    // is. Zeros after the first other digit are kept together: "0070" becomes "0 0 70".
    const std::pair<const char *, const char *> faelle[] = {
        {"007", "0 0 7"}, {"0", "0"}, {"00", "0 0"}, {"0,5", "0 ,5"}, {"100", "100"}, {"0070", "0 0 70"}, {"", ""},
    };
    for (const auto &[ein, aus] : faelle)
        EXPECT_EQ(TVorlage::SpaceLeadingZeros(QString::fromUtf8(ein)), QString::fromUtf8(aus)) << ein;
}

TEST(Vorlage, IntegersWithin32Bits)
{
    // Decimal numbers must fit a signed 32-bit integer, while hexadecimal ones may use all 32 bits
    // and are taken as a bit pattern, so $FFFFFFFF gives -1.
    const std::pair<const char *, std::int32_t> gut[] = {
        {"0", 0},     {"+17", 17},  {"-17", -17},      {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"$ff", 255}, {"0X10", 16}, {"$FFFFFFFF", -1},
    };
    for (const auto &[s, wert] : gut) {
        // Starts with a value that no case expects, so a call that returns true without storing a
        // number is noticed.
        std::int32_t v = 12345;
        EXPECT_TRUE(TVorlage::TryStrToInt(QString::fromUtf8(s), v)) << s;
        EXPECT_EQ(v, wert) << s;
    }
    // Just beyond the range are 2147483648 and a ninth hexadecimal digit. Leading blanks, a sign
    // or prefix without digits, and digits outside ASCII are refused too.
    for (const char *s : {"", "+", "$", "0x", "2147483648", "$100000000", "1.5", "1a", " 1", "x10", "١"}) {
        std::int32_t v;
        EXPECT_FALSE(TVorlage::TryStrToInt(QString::fromUtf8(s), v)) << s;
    }
}

TEST(Vorlage, SpeakLettersAnnouncesCaseAndAccents)
{
    struct Fall
    {
        const char *w;
        bool nachDoppelpunktS;
        const char *erwartet;
    };
    // S5 announces a capital, S6 a word all in capitals and S3 the end of a spelled word. A single
    // letter always gets its case, an ordinary word only when the flag is set, and a word of mixed
    // case is spelled with the case of each letter. ß has no case to announce, so "STRAßE" counts
    // as mixed and not as all capitals. When a word is not spelled, its accents follow it as base
    // letter and accent name.
    const Fall faelle[] = {
        {"a", false, "S4 a"},
        {"A", false, "S5 A"},
        {"ß", false, " Eszett"},
        {"é", false, "S4 e AKUT"},
        {"Haus", false, "Haus"},
        {"Haus", true, "S5 Haus"},
        {"haus", true, "S4 haus"},
        {"ßa", true, "ßa"},
        {"Café", false, "Café e AKUT"},
        {"àé", true, "S4 àé a GRAVIS e AKUT"},
        {"Île", false, "Île i ZIRKUMFLEX"},
        {"USA", false, "S6 U S A S3"},
        {"USA", true, "S6 U S A S3"},
        {"ÉCOLE", false, "S6 e AKUT C O L E S3"},
        {"iPhone", false, " S4 i S5 P S4 h S4 o S4 n S4 e S3"},
        {"STRAßE", false, " S5 S S5 T S5 R S5 A Eszett S5 E S3"},
        {"caFÉ", false, " S4 c S4 a S5 F S5 e AKUT S3"},
    };
    auto v = MitTestTabelle();
    for (const Fall &f : faelle)
        EXPECT_EQ(v->SpeakLetters(QString::fromUtf8(f.w), f.nachDoppelpunktS), QString::fromUtf8(f.erwartet))
            << f.w << " " << f.nachDoppelpunktS;
}

TEST(Vorlage, DescribeChar)
{
    auto v = MitTestTabelle();
    // Accented letters are named by their small base letter even when they are capitals: the case
    // is announced by SpeakLetters, not here. Umlauts are not taken apart.
    const std::pair<char16_t, const char *> faelle[] = {
        {u'á', "a AKUT"}, {u'È', "e GRAVIS"}, {u'û', "u ZIRKUMFLEX"},
        {u'Ó', "o AKUT"}, {u'ß', "Eszett"},   {u'ẞ', "Eszett"},
        {u'ä', "ä"},      {u'X', "X"},
    };
    for (const auto &[c, erwartet] : faelle)
        EXPECT_EQ(v->DescribeChar(QChar(c)), QString::fromUtf8(erwartet)) << int(c);

    TVorlage ohne(std::make_unique<TSpracheCharText>());
    // Without a table ß stands for itself, but é is still taken apart, and the blank before the
    // missing accent name remains.
    EXPECT_EQ(ohne.DescribeChar(QChar(u'ß')), u"ß");
    EXPECT_EQ(ohne.DescribeChar(QChar(u'é')), u"e ");
}

TEST(Vorlage, SpokenTextOfWholeLines)
{
    // S2 stands before a number and S1 between certain pieces of one word, so "A4" becomes "S5 A
    // S1 S2 4". A colon at the end of a word makes the next word announce its case. An opening
    // bracket in between keeps this pending; a dash or a line break ends it. In "info%x.de" it
    // holds for the three runs of letters alike.
    const std::pair<const char *, const char *> faelle[] = {
        {"Ende.", "Ende Punkt"},
        {"A4", "S5 A S1 S2 4"},
        {"007 3,5", "S2 0 0 7 S2 3,5"},
        {"50%", "S2 50 S1 Prozent"},
        {"geht's", "geht Apo S1 S4 s"},
        {"(so!)", "KlAuf so Ausruf KlZu"},
        {"\"Hallo\", sagte sie.", "Auf Hallo Zu Komma sagte sie Punkt"},
        {"(\"x\")", "KlAuf Auf S4 x Zu KlZu"},
        {"Haus-Tür - Haus- -5 --", "Haus Strich3 Tür Strich1 Haus Strich2 Strich4 S2 5 Strich5 Strich5"},
        {"Achtung: das gilt", "Achtung Doppelpunkt S4 das gilt"},
        {"Achtung: das: x", "Achtung Doppelpunkt S4 das Doppelpunkt S4 x"},
        {"Wort: - das", "Wort Doppelpunkt Strich1 das"},
        {"Wort:\ndas", "Wort Doppelpunkt ZS das"},
        {"Wort:(das)", "Wort Doppelpunkt KlAuf S4 das KlZu"},
        {"Mail: info%x.de", "Mail Doppelpunkt S4 info S1 Prozent S1 S4 x Punkt S1 S4 de"},
        {"ab\ncd", "ab ZS cd"},
        {"ab\n\ncd", "ab LZ cd"},
    };
    auto v = MitTestTabelle();
    for (const auto &[text, erwartet] : faelle) {
        v->Split(QString::fromUtf8(text));
        EXPECT_EQ(v->GetSprichSlStr(), QString::fromUtf8(erwartet)) << text;
    }
}

TEST(Vorlage, ChunksCloseAfterPausesAndLineBreaks)
{
    struct Stueck
    {
        const char *normal;
        const char *sprich;
        // Position and length in the typed text, where a line break counts as one character.
        int start, laenge;
    };
    struct Fall
    {
        const char *text;
        std::vector<Stueck> stuecke;
    };
    // A chunk closes after a word with a pause when the next word has none, and never after the
    // first word. In "Eins. Zwei. Drei" the pause after "Eins." is therefore passed over, and the
    // chunk ends after "Zwei." with length 11; "Drei" starts at 12. In TextNormal words are joined
    // by one blank, but a line break follows its word directly, as CR.
    const Fall faelle[] = {
        {"Eins. Zwei. Drei", {{"Eins. Zwei.", "Eins Punkt Zwei Punkt", 0, 11}, {"Drei", "Drei", 12, 4}}},
        // Pauses in a row close only before a word without pause.
        {"a b. c. d. e", {{"a b. c. d.", "S4 a S4 b Punkt S4 c Punkt S4 d Punkt", 0, 10}, {"e", "S4 e", 11, 1}}},
        {"Ja. Nein", {{"Ja. Nein", "Ja Punkt Nein", 0, 8}}}, // the first word never closes
        {"ab cd\nef", {{"ab cd\r", "ab cd ZS", 0, 6}, {"ef", "ef", 6, 2}}},
        {"ab.\n\ncd", {{"ab.\r\r", "ab Punkt LZ", 0, 5}, {"cd", "cd", 5, 2}}},
        {"x!  y", {{"x! y", "S4 x Ausruf S4 y", 0, 4}}},
        {"Hm, ja! Gut", {{"Hm, ja!", "Hm Komma ja Ausruf", 0, 7}, {"Gut", "Gut", 8, 3}}},
    };
    auto v = MitTestTabelle();
    for (const Fall &f : faelle) {
        v->Split(QString::fromUtf8(f.text));
        // Must stop the test on a mismatch, because the loop below indexes SprichSl by the number
        // of expected chunks.
        ASSERT_EQ(v->SprichSl.size(), f.stuecke.size()) << f.text;
        for (std::size_t i = 0; i < f.stuecke.size(); ++i) {
            const TSprichSlRec &s = v->SprichSl[i];
            EXPECT_EQ(s.TextNormal, QString::fromUtf8(f.stuecke[i].normal)) << f.text << " #" << i;
            EXPECT_EQ(s.TextSprich, QString::fromUtf8(f.stuecke[i].sprich)) << f.text << " #" << i;
            EXPECT_EQ(s.ReSelStart, f.stuecke[i].start) << f.text << " #" << i;
            EXPECT_EQ(s.ReSelLength, f.stuecke[i].laenge) << f.text << " #" << i;
        }
    }
}

TEST(Vorlage, WithoutTableOnlyWordsAndNumbersAreSpoken)
{
    TVorlage v(std::make_unique<TSpracheCharText>());
    v.Split(QStringLiteral("Hallo, Welt! \"007\" - A4\nNeu: ÉCOLE."));
    // Punctuation and dashes vanish without a table, but words are still prepared: leading zeros
    // are set apart, and "ÉCOLE" is spelled with its accent reduced to the base letter. simplified
    // removes the blanks left by the missing names.
    EXPECT_EQ(v.GetSprichSlStr().simplified(), u"Hallo Welt 0 0 7 A 4 Neu e C O L E");

    // A chunk with nothing to say is left out; the next one starts at its own word.
    v.Split(QStringLiteral("ab cd.\n! ef"));
    ASSERT_EQ(v.SprichSl.size(), 2u);
    EXPECT_EQ(v.SprichSl[0].TextSprich, u"ab cd");
    EXPECT_EQ(v.SprichSl[0].TextNormal, u"ab cd.\r");
    EXPECT_EQ(v.SprichSl[1].TextNormal, u"ef");
    // The exclamation mark at position 7 has nothing to say and belongs to neither chunk, so the
    // second one starts at the e of "ef".
    EXPECT_EQ(v.SprichSl[1].ReSelStart, 9);
    EXPECT_EQ(v.GetSprichSlStr(), u"ab cd ef");
}
