/*
 * Tests how text files are recognised, decoded and saved. Byte patterns are written to temporary
 * files, and FileTextType and LoadTextFromFile must agree on their kind. Detection looks at the
 * content: RTF start, byte order marks, the spread of zero bytes and valid UTF-8, with ANSI (code
 * page 1252) as what remains. Other tests cover the messages of ETextFileError, replacing a file
 * as a whole when saving, and files large enough to be read in several blocks.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "KwTextFile.h"
#include "TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

using tw::test::writeFile;

namespace {

// Copies the UTF-16 units as they lie in memory, so the result is little-endian only on a
// little-endian machine. No byte order mark is added; callers put it in front themselves.
QByteArray utf16le(const QString &s)
{
    return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
}

QByteArray utf16be(const QString &s)
{
    QByteArray b;
    for (QChar c : s) {
        // The high byte goes first whatever the machine: Ä (U+00C4) gives 00 C4.
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xFF));
    }
    return b;
}

// One file content with the kind and text expected for it. The name becomes part of the test's
// name and has to be unique.
struct KindCase
{
    const char *name;
    QByteArray bytes;
    TFileTextType kind;
    QString text; // expected text, unless kind is fttNone
};

void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileKind : public ::testing::TestWithParam<KindCase>
{};

} // namespace

TEST_P(FileKind, IsDetectedAndRead)
{
    const KindCase &c = GetParam();
    QTemporaryDir dir;
    // Every case uses the same .txt name, so the kind, RTF included, can only come from the bytes.
    const QString path = writeFile(dir, QStringLiteral("f.txt"), c.bytes);
    EXPECT_EQ(FileTextType(path), c.kind);
    TFileTextType t;
    EXPECT_EQ(LoadTextFromFile(path, t), c.text);
    EXPECT_EQ(t, c.kind);
}

// The first 16 characters make exactly 32 bytes of UTF-16, the smallest size at which it is
// recognised without a mark.
static const QString Hallo32 = QStringLiteral("Hallo Welt, das sind 16 Zeichen.");

// overlong, surrogate, aboveMax and cutOff look like UTF-8 but break its rules, so the whole file
// is read as ANSI, byte by byte: C3 at the end becomes Ã. In utf8BomInvalidBody the mark still
// decides the kind, while the body is decoded as ANSI. In bomThenRtf the mark comes first, so the
// RTF source is shown as text. Some literals are split before an e because a \x escape would take
// that letter as a further hex digit.
INSTANTIATE_TEST_SUITE_P(
    TextFiles, FileKind,
    ::testing::Values(KindCase{"empty", QByteArray(), fttAnsi, QString()},
                      KindCase{"ascii", "Hallo\r\nWelt\nzwei\rdrei", fttAnsi,
                               QStringLiteral("Hallo\r\nWelt\nzwei\rdrei")},
                      // Many zero bytes, but evenly at even and odd offsets: not UTF-16.
                      KindCase{"zerosNotUtf16", QByteArray("a\0\0b", 4).repeated(10), fttAnsi,
                               QString::fromLatin1(QByteArray("a\0\0b", 4).repeated(10))},
                      KindCase{"invalidLeadByte",
                               "Gr\xC3\xBC\xC3\x9F"
                               "e \xF5",
                               fttAnsi, QStringLiteral("GrÃ¼ÃŸe õ")},
                      KindCase{"utf8",
                               "Gr\xC3\xBC\xC3\x9F"
                               "e",
                               fttUtf8, QStringLiteral("Grüße")},
                      KindCase{"utf8Bom",
                               "\xEF\xBB\xBF"
                               "Gr\xC3\xBC\xC3\x9F"
                               "e",
                               fttUtf8Bom, QStringLiteral("Grüße")},
                      KindCase{"utf8BomInvalidBody",
                               "\xEF\xBB\xBF"
                               "Gr\xFC\xDF"
                               "e",
                               fttUtf8Bom, QStringLiteral("Grüße")},
                      KindCase{"ansi",
                               "Gr\xFC\xDF"
                               "e \x80",
                               fttAnsi, QStringLiteral("Grüße €")},
                      KindCase{"overlong", "a\xC0\x80", fttAnsi, QStringLiteral("aÀ€")},
                      KindCase{"surrogate", "a\xED\xA0\x80", fttAnsi, QStringLiteral("aí\u00A0\u20AC")},
                      KindCase{"aboveMax", "a\xF4\x90\x80\x80", fttAnsi, QStringLiteral("aô\u0090\u20AC\u20AC")},
                      KindCase{"cutOff", "a\xC3", fttAnsi, QStringLiteral("aÃ")},
                      KindCase{"utf16leBom", QByteArray("\xFF\xFE") + utf16le(QStringLiteral("Äpfel")), fttUnicode,
                               QStringLiteral("Äpfel")},
                      KindCase{"utf16beBom", QByteArray("\xFE\xFF") + utf16be(QStringLiteral("Äpfel")), fttUnicode,
                               QStringLiteral("Äpfel")},
                      KindCase{"utf16leNoMark", utf16le(Hallo32.left(16)), fttUnicode, Hallo32.left(16)},
                      KindCase{"rtfBeforeBom", "{\\rtf1 Hallo}", fttRtf, QStringLiteral("Hallo")},
                      KindCase{"bomThenRtf", "\xEF\xBB\xBF{\\rtf1 x}", fttUtf8Bom, QStringLiteral("{\\rtf1 x}")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextFile, Utf16WithoutMarkNeeds32Bytes)
{
    QTemporaryDir dir;
    // 31 bytes: 15 UTF-16 units and a stray byte.
    QByteArray shortOne = utf16le(QStringLiteral("abcdefghijklmno")) + "x";
    EXPECT_EQ(FileTextType(writeFile(dir, "a", shortOne)), fttAnsi);
    // The added zero byte completes x as a 16th unit and brings the file to 32 bytes, which tips
    // the result.
    EXPECT_EQ(FileTextType(writeFile(dir, "b", shortOne + QByteArray(1, 0))), fttUnicode);
    // Big-endian without mark is recognised and decoded as little-endian.
    const QString path = writeFile(dir, "c", utf16be(Hallo32.left(16)));
    EXPECT_EQ(FileTextType(path), fttUnicode);
    // H is 00 48 in big-endian order. Read as little-endian, these two bytes become 0x4800.
    EXPECT_EQ(LoadTextFromFile(path).at(0).unicode(), 0x4800);
}

TEST(TextFile, Utf8AfterTheSampleStaysAnsi)
{
    QTemporaryDir dir;
    // The first 65536 bytes are pure ASCII and the ü comes right behind them. Detection judges by
    // that sample, so it doesn't see the ü.
    const QByteArray bytes = QByteArray(65536, 'a') + "\xC3\xBC";
    EXPECT_EQ(FileTextType(writeFile(dir, "f", bytes)), fttAnsi);
    // A high byte in the sample makes the whole file count: invalid UTF-8 at the end is ANSI.
    EXPECT_EQ(FileTextType(writeFile(dir, "g", "\xC3\xBC" + QByteArray(70000, 'a') + "\xFF")), fttAnsi);
}

// What cannot be read says why, in German; nothing but a regular file is opened.
TEST(TextFile, UnreadableSaysWhy)
{
    QTemporaryDir dir;
    const QString gesperrt = writeFile(dir, "gesperrt.txt", "abc");
    // Only the write permission is left, so that opening the file for reading fails.
    QFile::setPermissions(gesperrt, QFileDevice::WriteOwner);
    // One byte more than the limit of 2048 used in the table below.
    const QString gross = writeFile(dir, "gross.txt", QByteArray(2049, 'a'));
    // Each row pairs a path and a size limit with the exact message expected. The message is held
    // as UTF-8 and converted before it is compared.
    const struct
    {
        QString name;
        qint64 max;
        const char *meldung;
    } faelle[] = {
        {QStringLiteral("/nonexistent/x.txt"), -1, "Die Datei gibt es nicht."},
        {QString(), -1, "Die Datei gibt es nicht."},
        {dir.path(), -1, "Das ist ein Ordner, keine Datei."},
        {QStringLiteral("/dev/null"), -1,
         "Das ist keine gewöhnliche Datei, sondern eine Pipe, ein Gerät oder ein Socket."},
        {gesperrt, -1, "Dir fehlt die Berechtigung, die Datei zu lesen."},
        {gross, 2048, "Die Datei ist zu groß (höchstens 2 KB)."},
    };
    for (const auto &f : faelle) {
        if (f.name == gesperrt && ::geteuid() == 0)
            continue; // root reads it anyway
        // FileTextType takes no size limit, so the row that is merely too large is left out here;
        // its kind could be told.
        if (f.max < 0) {
            EXPECT_EQ(FileTextType(f.name), fttNone) << f.meldung;
        }
        try {
            TFileTextType kind;
            LoadTextFromFile(f.name, kind, f.max);
            // Reached only if the load didn't throw. Without this line a missing error would go
            // unnoticed.
            ADD_FAILURE() << "no error raised: " << f.meldung;
        } catch (const ETextFileError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(f.meldung));
        }
    }
    // The limit is inclusive: 2049 bytes are loaded with a limit of 2049.
    TFileTextType kind;
    EXPECT_EQ(LoadTextFromFile(gross, kind, 2049).size(), 2049);
}

// Saving replaces the file as a whole: a failure keeps the old one and leaves nothing
// behind, a link is replaced instead of written through, the permissions stay.
TEST(TextFile, SaveReplacesWholeFile)
{
    QTemporaryDir dir;
    const QString p = writeFile(dir, "alt.txt", "alt");
    // Read and write for the owner plus read for the group is 0640, which must still hold for the
    // new file after saving.
    ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    SaveTextToFile(p, QStringLiteral("neu"), fttUtf8);
    EXPECT_EQ(tw::test::readFile(p), "neu");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    const QString ziel = writeFile(dir, "ziel.txt", "Ziel");
    const QString verweis = dir.filePath("verweis.txt");
    ASSERT_TRUE(QFile::link(ziel, verweis));
    SaveTextToFile(verweis, QStringLiteral("über den Verweis"), fttUtf8);
    EXPECT_EQ(tw::test::readFile(ziel), "Ziel");
    // The link has become a regular file with the new text, while the file it pointed to keeps its
    // old content.
    EXPECT_FALSE(QFileInfo(verweis).isSymLink());
    EXPECT_EQ(tw::test::readFile(verweis), QStringLiteral("über den Verweis").toUtf8());

    // A folder in the way of the rename: the write fails late, after the temporary file.
    const QString ordner = dir.filePath("ordner");
    // The folder gets something inside it, so a rename can't put a file in its place.
    ASSERT_TRUE(QDir().mkpath(ordner + "/drin"));
    try {
        SaveTextToFile(ordner, QStringLiteral("x"), fttUtf8);
        ADD_FAILURE() << "no error raised";
    } catch (const ETextFileError &e) {
        EXPECT_FALSE(e.message().isEmpty());
        // A message with "Unknown" would mean that the cause of the failure got lost on the way to
        // the user.
        EXPECT_FALSE(e.message().contains(QStringLiteral("Unknown")));
    }
    // The four entries are alt.txt, ziel.txt, verweis.txt and ordner. Hidden files are counted
    // too, so a temporary file left behind would make it five.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).size(), 4);
}

TEST(TextFile, SaveWritesEachKind)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("Grüße €\r\n\U0001F600");
    const QString p = dir.filePath("s");
    // One text saved in four encodings, with the exact bytes expected. ANSI has no emoji, so its
    // surrogate pair turns into a single ?, while € fits as byte 80.
    struct
    {
        TFileTextType kind;
        QByteArray bytes;
    } cases[] = {
        {fttUtf8, text.toUtf8()},
        {fttUtf8Bom, "\xEF\xBB\xBF" + text.toUtf8()},
        {fttUnicode, "\xFF\xFE" + utf16le(text)},
        {fttAnsi, "Gr\xFC\xDF"
                  "e \x80\r\n?"},
    };
    for (const auto &c : cases) {
        SaveTextToFile(p, text, c.kind);
        EXPECT_EQ(tw::test::readFile(p), c.bytes) << FileTextTypeName(c.kind).toStdString();
    }
    // Saving doesn't create folders that are missing; it reports an error.
    EXPECT_THROW(SaveTextToFile(dir.filePath("no/such/folder/x"), text, fttUtf8), ETextFileError);
}

TEST(TextFile, IsUtf8StreamFromCurrentPosition)
{
    // FF is never valid in UTF-8, so the check can succeed only if it starts at the current
    // position, behind that byte, and doesn't go back to the beginning.
    QByteArray bytes = "\xFF"
                       "abc\xC3\xA4";
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    buf.seek(1);
    // Starts as false so that the check below proves the call has set it, here because of the two
    // bytes of ä.
    bool multi = false;
    EXPECT_TRUE(IsUtf8Stream(buf, multi));
    EXPECT_TRUE(multi);
    EXPECT_TRUE(HasHighByte(bytes));
    EXPECT_FALSE(HasHighByte(QByteArray("plain ascii text, long enough")));
}

// Files larger than the reading blocks: multi-byte sequences and code units cut by a
// block boundary must come out whole.
TEST(TextFile, LargeFilesAcrossBlocks)
{
    QTemporaryDir dir;
    QString text;
    // The characters take two, three and four bytes in UTF-8, and the growing number changes the
    // line length. The sequences thus fall at shifting offsets, and block boundaries can cut them
    // at different places.
    for (int i = 0; text.size() < 200000; ++i)
        text += QStringLiteral("Zeile %1: ä€\U0001F600 x\r\n").arg(i);
    const QByteArray utf8 = text.toUtf8();

    TFileTextType t;
    EXPECT_EQ(LoadTextFromFile(writeFile(dir, "u8", utf8), t), text);
    EXPECT_EQ(t, fttUtf8);
    EXPECT_EQ(LoadTextFromFile(writeFile(dir, "u8bom", "\xEF\xBB\xBF" + utf8), t), text);
    EXPECT_EQ(t, fttUtf8Bom);
    // An invalid byte far behind the first block still sends the whole body to ANSI.
    const QByteArray bad = utf8 + "\xFF";
    // The result must equal decoding the whole body as ANSI. Text already decoded as UTF-8 from
    // earlier blocks must not remain in it.
    EXPECT_EQ(LoadTextFromFile(writeFile(dir, "u8bad", "\xEF\xBB\xBF" + bad), t), DecodeAnsi(bad));
    EXPECT_EQ(t, fttUtf8Bom);

    // A mark inside the text is kept; only the first one is the file's.
    EXPECT_EQ(LoadTextFromFile(writeFile(dir, "twoMarks",
                                         "\xEF\xBB\xBF\xEF\xBB\xBF"
                                         "a")),
              QStringLiteral("\uFEFFa"));

    // UTF-16 big-endian with mark and an odd last byte, which is dropped.
    const QString path16 = writeFile(dir, "u16", "\xFE\xFF" + utf16be(text) + "x");
    // The mark makes every unit start at an even offset, and the single x at the end has no
    // partner to form a unit with.
    EXPECT_EQ(LoadTextFromFile(path16, t), text);
    EXPECT_EQ(t, fttUnicode);

    QByteArray ansi;
    // The values run from 1 to 255 and start over. Zero is left out, since zero bytes count as a
    // hint of UTF-16.
    for (int i = 0; i < 300000; ++i)
        ansi += char(1 + i % 255);
    EXPECT_EQ(LoadTextFromFile(writeFile(dir, "ansi", ansi), t), DecodeAnsi(ansi));
    EXPECT_EQ(t, fttAnsi);
    // Code page 1252 has no character for 81, so it becomes the control character U+0081 instead
    // of being lost. 80 and 9F do have one: € and Ÿ.
    EXPECT_EQ(DecodeAnsi("\x80\x81\x9F\xA0\xFF"), QStringLiteral("€\u0081Ÿ\u00A0ÿ"));
}
