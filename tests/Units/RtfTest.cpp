/*
 * Checks the conversion between RTF and plain text in both directions. A table of small RTF inputs
 * goes through RtfToPlainText, while whole documents from a fixtures folder go through file
 * detection and loading. The writer, PlainTextToRtf, is tested by reading its output back, by
 * looking for exact control words, and by letting LibreOffice convert a saved file. The reader
 * gives line breaks as \r\n, so the round-trip and fixture texts pass through crlf before they are
 * compared.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "KwRtfRef.h"
#include "KwTextFile.h"
#include "TestSupport.h"

namespace {

// One row of the reader table. The name becomes the suffix of the test's name, so GoogleTest needs
// it to be unique and free of spaces and punctuation.
struct ReadCase
{
    const char *name;
    QByteArray rtf;
    QString text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Without it a failure would show the parameter as a dump of raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class RtfRead : public ::testing::TestWithParam<ReadCase>
{};

// Line breaks as the reader gives them.
QString crlf(QString s)
{
    // The order matters: pairs are folded to \n first, so that the \r of a pair isn't counted as a
    // second break. "c\r\r\nd" becomes "c\n\nd" and then "c\r\n\r\nd", which is two breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// Puts x inside depth extra groups, with a before and b after them: nested(2) is {\rtf1 a{{x}}b}.
// The table expects x at depth 500 but not at 2000. As b must still appear there, the reader has
// to keep matching braces in the part it drops.
QByteArray nested(int depth)
{
    return "{\\rtf1 a" + QByteArray(depth, '{') + "x" + QByteArray(depth, '}') + "b}";
}

} // namespace

TEST_P(RtfRead, GivesPlainText)
{
    EXPECT_EQ(RtfToPlainText(GetParam().rtf), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfRead,
    ::testing::Values(
        ReadCase{"plain", "{\\rtf1 Hallo}", QStringLiteral("Hallo")},
        ReadCase{"lastParagraphMarkDropped", "{\\rtf1 a\\par b\\par\r\n}", QStringLiteral("a\r\nb")},
        ReadCase{"emptyLastParagraphKept", "{\\rtf1 a\\par\\par }", QStringLiteral("a\r\n")},
        ReadCase{"lineBreak", "{\\rtf1 a\\line b\\line}", QStringLiteral("a\r\nb\r\n")},
        ReadCase{"sourceLineBreaksIgnored", "{\\rtf1 a\r\nb\\\r\nc}", QStringLiteral("ab\r\nc")},
        ReadCase{"cp1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", QStringLiteral("При")},
        ReadCase{"cp1250", "{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8\\'8a}", QStringLiteral("ščŠ")},
        ReadCase{"unknownCodePageIs1252", "{\\rtf1\\ansi\\ansicpg932 \\'e4\\'80}", QStringLiteral("ä€")},
        ReadCase{"rawHighBytes", "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0}", QStringLiteral("Пр")},
        ReadCase{"mac", "{\\rtf1\\mac \\'8a}", QStringLiteral("ä")},
        ReadCase{"fontCharset",
                 "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial CYR;}}"
                 "\\'e4{\\f1 \\'e4}\\'e4\\f1\\'e4\\plain\\'e4}",
                 QStringLiteral("äдäдä")},
        ReadCase{"defaultFontCharset", "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f1\\fcharset238 X;}}\\'e8}",
                 QStringLiteral("č")},
        ReadCase{"unicodeNegative", "{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral("\U0001F600")},
        ReadCase{"unicodeCodePoint", "{\\rtf1\\uc0\\u128512}", QStringLiteral("\U0001F600")},
        ReadCase{"fallbackHexIsOneChar", "{\\rtf1\\uc1 \\u228\\'e4x}", QStringLiteral("äx")},
        ReadCase{"fallbackTwo", "{\\rtf1\\uc2 \\u8364\\'80\\'80y}", QStringLiteral("€y")},
        ReadCase{"fallbackNone", "{\\rtf1\\uc0 \\u8364 x}", QStringLiteral("€x")},
        ReadCase{"fallbackControlWordIsOneChar", "{\\rtf1 \\u8364\\par x}", QStringLiteral("€x")},
        ReadCase{"ucIsScoped", "{\\rtf1 {\\uc2 \\u8364 ab}\\u8364 ab}", QStringLiteral("€€b")},
        ReadCase{"fallbackEndsAtBrace", "{\\rtf1\\uc3 {\\u8364 a}bc}", QStringLiteral("€bc")},
        ReadCase{"skippedDestinations",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                 "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\*\\generator G;}"
                 "{\\header H}{\\footer F}Text{\\pict\\wmetafile8 0102ff}{\\object\\objemb{\\*\\objdata 01}}"
                 "{\\*\\unknown U}{\\pntext\\'b7\\tab}{\\listtext 1.\\tab}.}",
                 QStringLiteral("Text.")},
        ReadCase{"field", "{\\rtf1 Siehe {\\field{\\*\\fldinst{HYPERLINK \"http://x\"}}{\\fldrslt{\\ul Link}}} hier}",
                 QStringLiteral("Siehe Link hier")},
        ReadCase{"starOnlyAtGroupStart", "{\\rtf1 a\\*b}", QStringLiteral("ab")},
        ReadCase{"table",
                 "{\\rtf1\\trowd\\cellx1000\\cellx2000 A\\cell B\\cell\\row\\trowd C\\cell\\cell\\row\\pard\\par}",
                 QStringLiteral("A\tB\r\nC\t\r\n")},
        ReadCase{"tableParagraphInCell", "{\\rtf1{A\\par}\\cell{B\\par}\\cell\\row}", QStringLiteral("A\tB")},
        ReadCase{"specialCharacters",
                 "{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\~\\-\\_|}",
                 QStringLiteral("—–‘’“”•\u00A0\u2011|")},
        ReadCase{"escapes", "{\\rtf1 \\\\\\{\\}}", QStringLiteral("\\{}")},
        ReadCase{"tabs", "{\\rtf1 a\\tab b\tc}", QStringLiteral("a\tb\tc")},
        ReadCase{"binaryDataWithBraces", QByteArray("{\\rtf1 a{\\pict\\bin4 }}{x}b}"), QStringLiteral("ab")},
        ReadCase{"binaryLongerThanInput", "{\\rtf1 a\\bin999999999999 xyz}", QStringLiteral("a")},
        ReadCase{"nulBytes", QByteArray("{\\rtf1 a\0b}", 11), QStringLiteral("ab")},
        ReadCase{"textAfterDocumentIgnored", "x}{\\rtf1 a}b", QStringLiteral("a")},
        ReadCase{"truncatedGroup", "{\\rtf1 a{b", QStringLiteral("ab")},
        ReadCase{"truncatedHex", "{\\rtf1 a\\'e", QStringLiteral("a")},
        ReadCase{"truncatedWord", "{\\rtf1 a\\u", QStringLiteral("a")},
        ReadCase{"badHexDropped", "{\\rtf1 a\\'zzb}", QStringLiteral("azzb")},
        ReadCase{"hugeUnicode", "{\\rtf1 \\u99999999999999999999?x\\u-99999?y}", QStringLiteral("\uFFFDx\uFFFDy")},
        ReadCase{"hugeUc", "{\\rtf1\\uc99999999999999 \\u65 abc}d}", QStringLiteral("A")},
        ReadCase{"deepNestingDropsOnlyTheDeepPart", nested(2000), QStringLiteral("ab")},
        ReadCase{"moderateNestingKept", nested(500), QStringLiteral("axb")},
        ReadCase{"empty", QByteArray(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

// Documents as written by WordPad, Word and pandoc, each beside its expected text (UTF-8).
TEST(Rtf, FixturesGiveTheirText)
{
    const QDir dir(tw::test::sourceDir() + QStringLiteral("/tests/Units/fixtures/rtf"));
    const QStringList names = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    // An empty or wrong folder would let the loop below pass without checking anything.
    ASSERT_GE(names.size(), 4);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // The name is copied first because replace() changes the string in place. The .txt file
        // may have any kind of line break, as crlf evens them out.
        const QString expected =
            crlf(QString::fromUtf8(tw::test::readFile(dir.filePath(QString(name).replace(".rtf", ".txt")))));
        EXPECT_EQ(FileTextType(dir.filePath(name)), fttRtf);
        EXPECT_EQ(LoadTextFromFile(dir.filePath(name)).toStdString(), expected.toStdString());
    }
}

TEST(Rtf, WriterRoundTrip)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("Hallo"),
        QStringLiteral("Grüße, Äpfel, Öl, Straße – „Zitat“ für 5 €"),
        QStringLiteral("😀 und 𝄞, Ā 中文, \u0080\u0081\uFFFF"),
        QStringLiteral("{geschweift} \\ Backslash \\par \\u123 \\'e4"),
        QStringLiteral("Zeile 1\r\nZeile 2\r\n"),
        QStringLiteral("\r\n"),
        QStringLiteral("a\nb\rc\r\r\nd\n\n"),
        QStringLiteral("\tTab  und   Leerzeichen "),
        QStringLiteral(" führend"),
        QStringLiteral("Steuerzeichen \u0001\u001f\u007f und ") + QChar(0xD800) + QStringLiteral(" einzeln"),
        QStringLiteral("Ziffer nach Escape: ä1 €2 😀3 \t4"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray rtf = PlainTextToRtf(text);
        EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        // Texts ending in a line break are the hard ones. The reader drops the final \par, so
        // output holding only that one mark for "\r\n" would come back empty.
        EXPECT_EQ(RtfToPlainText(rtf), crlf(text));
    }
}

TEST(Rtf, WriterUsesFontAndEscapes)
{
    TRtfFont font;
    font.Name = QStringLiteral("Courier New");
    font.Size = 14;
    font.Bold = font.Italic = font.Underline = font.StrikeOut = true;
    const QByteArray rtf = PlainTextToRtf(QStringLiteral("ü€\U0001F600{\\}\n"), font);
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}}")) << rtf.constData();
    // \fs counts half points, so size 14 is written as 28. The space at the end closes the last
    // control word and isn't text.
    EXPECT_TRUE(rtf.contains("\\fs28\\b\\i\\ul\\strike ")) << rtf.constData();
    // ü and € exist in code page 1252 and become the hex escapes fc and 80. The emoji doesn't, so
    // it is written as two signed UTF-16 units, each with ? as its fallback.
    EXPECT_TRUE(rtf.contains("\\'fc\\'80\\u-10179?\\u-8704?\\{\\\\\\}\\par")) << rtf.constData();
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // Default font, and a name that could break the font table.
    EXPECT_TRUE(PlainTextToRtf(QString()).contains("\\f0\\fnil\\fcharset0 Arial;}"));
    // A semicolon ends a font table entry and a brace ends its group. The writer therefore has to
    // drop the semicolon and escape the braces, which turns A;}{B into A\}\{B.
    font.Name = QStringLiteral("A;}{B");
    EXPECT_TRUE(PlainTextToRtf(QString(), font).contains("\\fcharset0 A\\}\\{B;}"));
}

TEST(Rtf, SavedAndLoadedThroughTextFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.rtf"));
    const QString text = QStringLiteral("Grüße\r\n\U0001F600 {x}");
    SaveTextToFile(path, text, fttRtf, TRtfFont{QStringLiteral("Arial"), 12, true});
    // The load isn't told the type. It fills in kind from what it finds in the file.
    TFileTextType kind;
    EXPECT_EQ(LoadTextFromFile(path, kind), text);
    EXPECT_EQ(kind, fttRtf);
}

// What the writer makes must open in another word processor with the same text.
TEST(Rtf, WriterOutputOpensInLibreOffice)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without LibreOffice the test is skipped instead of failed, so the suite also runs on
    // machines that don't have it.
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    const QString text = QStringLiteral("Grüße aus München – „Zitat“ für 5 € \U0001F600 中文 Ā\r\n"
                                        "{Klammern} und \\ Backslash \\par\r\n\tTab\r\n\r\nnach Leerzeile");
    SaveTextToFile(dir.filePath(QStringLiteral("w.rtf")), text, fttRtf,
                   TRtfFont{QStringLiteral("DejaVu Sans"), 14, true});
    QProcess p;
    // A private profile in the temporary folder keeps the user's own settings out of the result,
    // and keeps this call from being handed to a LibreOffice that is already running.
    p.start(soffice,
            {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
             QStringLiteral("--outdir"), dir.path(), dir.filePath(QStringLiteral("w.rtf"))});
    // The limit is three minutes, as a first start has to build the new profile. A program that
    // can't be started also ends the test here.
    ASSERT_TRUE(p.waitForFinished(180000));
    QString converted = QString::fromUtf8(tw::test::readFile(dir.filePath(QStringLiteral("w.txt"))));
    // A byte order mark at the start belongs to the encoding and not to the text, so it is taken
    // off before comparing.
    if (converted.startsWith(QChar(0xFEFF)))
        converted.remove(0, 1);
    // The converted file has plain \n breaks and one more at its end, so the expected text is
    // brought into that form.
    EXPECT_EQ(converted.toStdString(),
              (QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + u'\n').toStdString());
}
