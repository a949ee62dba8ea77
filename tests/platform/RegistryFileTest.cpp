/*
 * Tests the registry that keeps each key as a .reg text file in a folder tree, where
 * Software\Tastwerk becomes Software/Tastwerk.reg below the root. They check the bytes written,
 * what is read from damaged, foreign or unusual files, and what remains when several processes
 * write or one is killed. Several tests write through one TLinuxRegistry and read through a second
 * one on the same root, so the answer must come from the file and not from memory. The tests with
 * other processes start a helper program and judge it by its output and by the files it leaves.
 */
#include "LinuxRegistry.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// googletest builds a new fixture for each test, so each one starts with an empty temporary folder
// that is removed afterwards.
class RegistryFiles : public ::testing::Test
{
protected:
    QTemporaryDir FDir;
    // The root lies one level below the temporary folder and does not exist at first. A key name
    // that climbed out of the root would therefore leave its file in FDir, where a test can look
    // for it.
    QString Root() const { return FDir.filePath(QStringLiteral("Tastwerk")); }
    QString File(const QString &rel) const { return Root() + u'/' + rel; }
};

// The helper is looked for beside the test program, so the working directory does not matter. Its
// first argument chooses what it does: write, take or save.
QString Helper()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tw_test_helper");
}

// Compares the file byte for byte with the export syntax, then reads it through a second registry
// object that knows nothing of the writes.
TEST_F(RegistryFiles, WritesTheExportSyntaxAndReadsItBack)
{
    TLinuxRegistry reg(Root());
    // A leading backslash is accepted and dropped: Path() gives the name without it.
    auto key = reg.OpenKey(QStringLiteral("\\Software\\Tastwerk"), true);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Path(), QStringLiteral("Software\\Tastwerk"));
    ASSERT_TRUE(key->WriteDWord(QStringLiteral("Modus"), 1));
    // Quote and backslash are escaped with a backslash in the file, while the Ö stands there as
    // its two UTF-8 bytes, C3 96.
    ASSERT_TRUE(key->WriteString(QStringLiteral("Stimme"), QStringLiteral("Anna \"Ö\" C:\\x")));
    // quint32(-1) wraps to 4294967295, which is ffffffff in the file. Negative numbers thus keep
    // their 32 bits.
    ASSERT_TRUE(key->WriteDWord(QStringLiteral("VoiceRate"), quint32(-1)));
    // A quoted string has to stay on one line, so text with a line break is written as hex(1):
    // UTF-16 with the low byte first and a closing zero. The a becomes 61,00, the break
    // 0d,00,0a,00, the b 62,00, and 00,00 ends it.
    ASSERT_TRUE(key->WriteString(QStringLiteral("Zeilen"), QStringLiteral("a\r\nb")));

    const QByteArray expected = "Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Tastwerk]\r\n"
                                "\"Modus\"=dword:00000001\r\n"
                                "\"Stimme\"=\"Anna \\\"\xC3\x96\\\" C:\\\\x\"\r\n"
                                "\"VoiceRate\"=dword:ffffffff\r\n"
                                "\"Zeilen\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n\r\n";
    EXPECT_EQ(tw::test::readFile(File(QStringLiteral("Software/Tastwerk.reg"))), expected);

    TLinuxRegistry again(Root());
    auto k2 = again.OpenKey(QStringLiteral("Software\\Tastwerk"), false);
    ASSERT_TRUE(k2);
    EXPECT_EQ(k2->ReadDWord(QStringLiteral("modus")), 1u); // names ignore case
    EXPECT_EQ(k2->ReadString(QStringLiteral("Stimme")), QStringLiteral("Anna \"Ö\" C:\\x"));
    EXPECT_EQ(k2->ReadString(QStringLiteral("Zeilen")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(k2->ReadDWord(QStringLiteral("VoiceRate")), 0xFFFFFFFFu);
    // A value of another type reads as missing for that type.
    EXPECT_EQ(k2->ReadString(QStringLiteral("Modus")), std::nullopt);
    EXPECT_EQ(k2->ReadDWord(QStringLiteral("Stimme")), std::nullopt);
    EXPECT_EQ(k2->ValueType(QStringLiteral("Fehlt")), TRegType::None);

    // Rewriting a value keeps its place and its first spelling.
    ASSERT_TRUE(k2->WriteDWord(QStringLiteral("MODUS"), 0));
    QStringList names;
    ASSERT_TRUE(k2->ValueNames(names));
    EXPECT_EQ(names, (QStringList{"Modus", "Stimme", "VoiceRate", "Zeilen"}));
    EXPECT_EQ(k2->ReadDWord(QStringLiteral("Modus")), 0u);
}

TEST_F(RegistryFiles, KeysComeAndGo)
{
    TLinuxRegistry reg(Root());
    // With false as the second argument a missing key is not created and the result is null.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Tastwerk"), false));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Tastwerk")));
    auto key = reg.OpenKey(QStringLiteral("Tastwerk"), true);
    ASSERT_TRUE(key);
    // Creating a key writes its file at once, even before it has a value.
    EXPECT_TRUE(QFileInfo::exists(File(QStringLiteral("Tastwerk.reg"))));
    ASSERT_TRUE(key->WriteString(QStringLiteral("ProgramSetFocus"), QStringLiteral("1")));

    // A key that still has a value is left alone and the call reports false. Once the value is
    // deleted below, the same call succeeds.
    EXPECT_FALSE(reg.DeleteKeyIfEmpty(QStringLiteral("Tastwerk")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Tastwerk")));
    EXPECT_TRUE(key->DeleteValue(QStringLiteral("ProgramSetFocus")));
    // The second attempt reports false because the value is already gone; DeleteKey() below does
    // the same for a missing key.
    EXPECT_FALSE(key->DeleteValue(QStringLiteral("ProgramSetFocus")));
    EXPECT_TRUE(reg.DeleteKeyIfEmpty(QStringLiteral("Tastwerk")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Tastwerk")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("Tastwerk")));

    // A write through the handle of a deleted key brings the key back with the value.
    ASSERT_TRUE(key->WriteString(QStringLiteral("ProgramSetFocus"), QStringLiteral("1")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Tastwerk")));
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("Tastwerk")));

    // The parent of a key exists as a key without values of its own.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Tastwerk"), true));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software")));
}

// The names are opened with create set to true, because only then would a name that got through
// leave a file behind.
TEST_F(RegistryFiles, KeyNamesNeverLeaveTheFolder)
{
    TLinuxRegistry reg(Root());
    // The first name would lead one level above the root, to Fremd.reg. The second goes down into
    // Software and up twice, which ends at x.reg in the same place; both files are looked for
    // below. The rest have an empty part, a slash, a single dot or a line break, or are empty
    // altogether.
    for (const char *bad : {"..\\Fremd", "Software\\..\\..\\x", "a\\\\b", "a/b", "", "\\", "a\\.", "x\ny"})
        EXPECT_FALSE(reg.OpenKey(QString::fromUtf8(bad), true)) << bad;
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath(QStringLiteral("Fremd.reg"))));
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath(QStringLiteral("x.reg"))));
    auto key = reg.OpenKey(QStringLiteral("Tastwerk"), true);
    ASSERT_TRUE(key);
    // The file is read line by line, so a value name with a line break could not be read back. The
    // write is refused instead.
    EXPECT_FALSE(key->WriteString(QStringLiteral("zwei\nZeilen"), QStringLiteral("x")));
}

// Each case puts a damaged text in the key's place, lists the names that are still read, adds one
// value and lists them again.
TEST_F(RegistryFiles, DamagedFilesAreReadAsFarAsTheyAreValid)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        QStringList names; // what is read
    };
    // A sound beginning for the cases, so that the damage lies in the value lines alone. Two cases
    // leave it out on purpose.
    const QByteArray head = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Tastwerk]\r\n";
    // A bad line costs only its own value. Nine digits are more than the eight of a 32-bit number,
    // and 61,00,62 is one byte short of two UTF-16 units. The name @ is the default value and
    // reads as an empty name, and a backslash at the end of a hex line continues it on the next.
    // The duplicate must stay the last case, since the checks after the loop use its file.
    const Case cases[] = {
        {"cut in a string", head + "\"A\"=dword:00000001\r\n\"B\"=\"hal", {"A"}},
        {"cut in a dword", head + "\"A\"=dword:0000000", {"A"}}, // 7 digits are still a number
        {"bad line between", head + "\"A\"=dword:1\r\n\"B\"=dword:xyz\r\n\"C\"=\"c\"\r\n", {"A", "C"}},
        {"too many digits", head + "\"A\"=dword:123456789\r\n", {}},
        {"bad escape", head + "\"A\"=\"a\\q\"\r\n\"B\"=\"b\"\r\n", {"B"}},
        {"text after string", head + "\"A\"=\"a\" x\r\n", {}},
        {"odd hex(1)", head + "\"A\"=hex(1):61,00,62\r\n", {}},
        {"no header, LF only", "\"A\"=dword:2\n@=\"default\"\n", {"A", ""}},
        {"foreign types kept", head + "\"Q\"=qword:01,00,00,00,00,00,00,00\r\n\"H\"=hex:01,\\\r\n  02\r\n", {"Q", "H"}},
        {"binary garbage", QByteArray("\x00\xFF\xFE\x01\"A\x00=", 9) + "\r\n\"B\"=dword:3\r\n", {"B"}},
        {"deletion marker", head + "\"A\"=-\r\n", {}},
        {"duplicate name", head + "\"A\"=dword:1\r\n\"a\"=dword:2\r\n", {"A"}},
    };
    for (const Case &c : cases) {
        tw::test::writeFile(FDir, QStringLiteral("Tastwerk/Tastwerk.reg"), c.text);
        // A new registry object for each case, so nothing remembered from the file before can
        // help.
        TLinuxRegistry reg(Root());
        auto key = reg.OpenKey(QStringLiteral("Tastwerk"), false);
        ASSERT_TRUE(key) << c.name;
        QStringList names;
        ASSERT_TRUE(key->ValueNames(names)) << c.name;
        EXPECT_EQ(names, c.names) << c.name;
        // Writing keeps what was readable, foreign types included.
        ASSERT_TRUE(key->WriteDWord(QStringLiteral("Neu"), 7)) << c.name;
        QStringList after;
        key->ValueNames(after);
        // The new value goes to the end and the readable ones keep their order.
        EXPECT_EQ(after, c.names + QStringList{"Neu"}) << c.name;
    }
    // The file is still that of the last case, now rewritten with Neu. Its name kept the first
    // spelling, A, but the value is the 2 from the later line.
    TLinuxRegistry reg(Root());
    auto key = reg.OpenKey(QStringLiteral("Tastwerk"), false);
    EXPECT_EQ(key->ReadDWord(QStringLiteral("A")), 2u); // the later duplicate wins
    EXPECT_EQ(key->ValueType(QStringLiteral("A")), TRegType::DWord);
}

TEST_F(RegistryFiles, ReadsTheEditorsUtf16Export)
{
    // The text begins with the byte order mark U+FEFF. utf16() gives the units in the machine's
    // byte order, two bytes each, so on a little-endian machine the file begins with FF FE, as the
    // editor writes it.
    const QString text = QStringLiteral("\uFEFFWindows Registry Editor Version 5.00\r\n\r\n"
                                        "[HKEY_CURRENT_USER\\Tastwerk]\r\n\"Stimme\"=\"Jürgen\"\r\n");
    tw::test::writeFile(FDir, QStringLiteral("Tastwerk/Tastwerk.reg"),
                        QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    TLinuxRegistry reg(Root());
    auto key = reg.OpenKey(QStringLiteral("Tastwerk"), false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString(QStringLiteral("Stimme")), QStringLiteral("Jürgen"));
}

// Two writers and a taker at once: every value is either taken exactly once or still
// there, none is lost, and the file is never seen half-written.
TEST_F(RegistryFiles, TwoProcessesNeverLoseEachOthersWrites)
{
    const int count = 150;
    const QString key = QStringLiteral("Software\\Tastwerk");
    QProcess writerA, writerB, taker;
    // The taker starts first, when there may be nothing to take yet. It works on the A values
    // only, so all B values must remain at the end.
    taker.start(Helper(), {"take", Root(), key, "A", QString::number(count)});
    writerA.start(Helper(), {"write", Root(), key, "A", QString::number(count)});
    writerB.start(Helper(), {"write", Root(), key, "B", QString::number(count)});
    for (QProcess *p : {&writerA, &writerB, &taker}) {
        // The assertion ends the test if a process hangs; the destructor of QProcess then kills
        // what is still running.
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
    }
    const QList<QByteArray> takenLines = taker.readAllStandardOutput().trimmed().split('\n');
    QSet<QByteArray> taken(takenLines.begin(), takenLines.end());
    // The set holds as many different lines as there are values, and each expected line, such as
    // A7=7, is looked for below. Together this leaves no room for a line with a wrong name or
    // number.
    EXPECT_EQ(taken.size(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(taken.contains(QStringLiteral("A%1=%1").arg(i).toLatin1())) << i;

    TLinuxRegistry reg(Root());
    auto k = reg.OpenKey(key, false);
    ASSERT_TRUE(k);
    QStringList names;
    ASSERT_TRUE(k->ValueNames(names));
    // Exactly the B values are left: a forgotten A or a lost B would change the number, and the
    // loop then checks each B for its own value.
    EXPECT_EQ(names.size(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(k->ReadDWord(QStringLiteral("B%1").arg(i)), quint32(i));
}

const QString SettingsKey = QStringLiteral("Software\\Tastwerk");

// Whatever is not a regular file in the key's place - a FIFO above all, whose open would
// block for good - reads as a key without values and is never written over.
TEST_F(RegistryFiles, OnlyRegularFilesAreReadAndNothingBlocks)
{
    struct Case
    {
        const char *name;
        // Puts the special file at the given path and tells whether that worked, so a failed
        // preparation is not taken for a result.
        std::function<bool(const QByteArray &)> make;
    };
    // A FIFO without a writer blocks a plain open, /dev/zero can be read without end, and a folder
    // has no content to read as a file.
    const Case cases[] = {
        {"fifo", [](const QByteArray &f) { return ::mkfifo(f.constData(), 0600) == 0; }},
        {"device", [](const QByteArray &f) { return ::symlink("/dev/zero", f.constData()) == 0; }},
        {"folder", [](const QByteArray &f) { return ::mkdir(f.constData(), 0700) == 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a root of its own, as the special file of the case before would still
        // occupy the path.
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("Tastwerk"));
        // mkfifo(), symlink() and mkdir() create only the last part of a path, so the folder above
        // must be there already.
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Software")));
        const QByteArray file = QFile::encodeName(root + QStringLiteral("/Software/Tastwerk.reg"));
        ASSERT_TRUE(c.make(file));
        struct Seen
        {
            bool opened = false, written = false;
            std::optional<quint32> value;
        };
        // The registry runs in a second thread, so the test can give up waiting. root is captured
        // by value and the registry is built inside, so the thread shares nothing with the test.
        // The destructor of a future from std::async waits for its thread; a reader that stayed
        // stuck would therefore hang the test on leaving the scope.
        auto result = std::async(std::launch::async, [root] {
            TLinuxRegistry reg(root);
            Seen seen;
            auto key = reg.OpenKey(SettingsKey, true);
            seen.opened = key != nullptr;
            if (key) {
                seen.value = key->ReadDWord(QStringLiteral("Modus"));
                seen.written = key->WriteDWord(QStringLiteral("Modus"), 1);
            }
            return seen;
        });
        if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            // Let a reader stuck in open() go, so the test fails instead of hanging.
            const int fd = ::open(file.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            FAIL() << "reading the key blocked";
        }
        const Seen seen = result.get();
        EXPECT_TRUE(seen.opened); // the defaults apply
        EXPECT_EQ(seen.value, std::nullopt);
        EXPECT_FALSE(seen.written);
        struct stat st
        {};
        // lstat() looks at the entry itself and does not follow the link to the device. A save
        // that had replaced the entry would have left a regular file here.
        ASSERT_EQ(::lstat(file.constData(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)); // left as it was
    }
}

// Reading every value of a key parses its file once; a change by another writer is seen.
TEST_F(RegistryFiles, AFileIsParsedOncePerChange)
{
    {
        // The inner block ends the update and lets go of the writer before the reading starts. The
        // writer is an object of its own, so its work does not count in the ParseCount() of reg.
        TLinuxRegistry writer(Root());
        auto key = writer.OpenKey(SettingsKey, true);
        ASSERT_TRUE(key);
        TRegistryUpdate update(*key);
        for (int i = 0; i < 24; ++i)
            key->WriteDWord(QStringLiteral("V%1").arg(i), quint32(i));
    }
    TLinuxRegistry reg(Root());
    auto key = reg.OpenKey(SettingsKey, false);
    ASSERT_TRUE(key);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(key->ReadDWord(QStringLiteral("V%1").arg(i)), quint32(i));
    // All 24 reads were served by a single parse.
    EXPECT_EQ(reg.ParseCount(), 1);

    TLinuxRegistry other(Root());
    ASSERT_TRUE(other.OpenKey(SettingsKey, false)->WriteDWord(QStringLiteral("V3"), 33));
    EXPECT_EQ(key->ReadDWord(QStringLiteral("V3")), 33u);
    EXPECT_EQ(key->ReadDWord(QStringLiteral("V4")), 4u);
    // The read of V3 notices the other writer's change and parses a second time; the read of V4
    // finds the file unchanged and adds nothing, so the count is 2.
    EXPECT_EQ(reg.ParseCount(), 2);
}

// A key file beyond the size limit is not read; the next save replaces it with a sound one.
TEST_F(RegistryFiles, AnOversizedFileCountsAsEmpty)
{
    QByteArray big = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tastwerk]\r\n"
                     "\"Modus\"=dword:00000001\r\n";
    // The filling alone is as long as the limit, so the lines before it take the file over it.
    big += QByteArray(TLinuxRegistry::MaxKeyFileSize, ';');
    tw::test::writeFile(FDir, QStringLiteral("Tastwerk/Software/Tastwerk.reg"), big);
    TLinuxRegistry reg(Root());
    auto key = reg.OpenKey(SettingsKey, false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadDWord(QStringLiteral("Modus")), std::nullopt);
    // Zero shows that the file was turned down by its size, before any parsing.
    EXPECT_EQ(reg.ParseCount(), 0);
    ASSERT_TRUE(key->WriteDWord(QStringLiteral("Sapi"), 2));
    // The new file holds the header, the key line and Sapi, so it is far below 200 bytes. Nothing
    // of the filling or of the old Modus was carried over.
    EXPECT_LT(QFileInfo(File(QStringLiteral("Software/Tastwerk.reg"))).size(), 200);
    EXPECT_EQ(key->ReadDWord(QStringLiteral("Sapi")), 2u);

    // Just below the limit is read as usual.
    big.chop(big.size() - TLinuxRegistry::MaxKeyFileSize);
    // chop() took off just the surplus, so big now has exactly MaxKeyFileSize bytes and the limit
    // itself is still allowed. The key opened before must notice that its file was exchanged.
    tw::test::writeFile(FDir, QStringLiteral("Tastwerk/Software/Tastwerk.reg"), big);
    EXPECT_EQ(key->ReadDWord(QStringLiteral("Modus")), 1u);
}

// A key file that is a link is read through it; a write replaces the link, not its target.
TEST_F(RegistryFiles, ASymlinkedKeyFileIsReplacedNotWrittenThrough)
{
    const QByteArray target = "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Tastwerk]\r\n\"Modus\"=dword:00000000\r\n\r\n";
    // The target lies outside the root, and its exact bytes are kept for the comparison after the
    // write.
    const QString elsewhere = tw::test::writeFile(FDir, QStringLiteral("elsewhere.reg"), target);
    ASSERT_TRUE(QDir().mkpath(File(QStringLiteral("Software"))));
    ASSERT_TRUE(QFile::link(elsewhere, File(QStringLiteral("Software/Tastwerk.reg"))));
    TLinuxRegistry reg(Root());
    auto key = reg.OpenKey(SettingsKey, false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadDWord(QStringLiteral("Modus")), 0u);
    ASSERT_TRUE(key->WriteDWord(QStringLiteral("Sapi"), 1));
    EXPECT_EQ(tw::test::readFile(elsewhere), target);
    const QFileInfo info(File(QStringLiteral("Software/Tastwerk.reg")));
    EXPECT_FALSE(info.isSymLink());
    // Modus was read through the link and went into the new file together with Sapi, so replacing
    // the link loses no value.
    EXPECT_EQ(key->ReadDWord(QStringLiteral("Modus")), 0u);
    EXPECT_EQ(key->ReadDWord(QStringLiteral("Sapi")), 1u);
}

// The writes of one update reach the file together; reads in between see them already.
TEST_F(RegistryFiles, AnUpdateIsOneWrite)
{
    TLinuxRegistry reg(Root());
    auto key = reg.OpenKey(SettingsKey, true);
    ASSERT_TRUE(key);
    // Written before the update, so the file already has a value that the update can delete.
    ASSERT_TRUE(key->WriteDWord(QStringLiteral("Alt"), 1));
    const QByteArray before = tw::test::readFile(File(QStringLiteral("Software/Tastwerk.reg")));
    key->BeginUpdate();
    EXPECT_TRUE(key->WriteDWord(QStringLiteral("Modus"), 1));
    EXPECT_TRUE(key->WriteString(QStringLiteral("Stimme"), QStringLiteral("Anna")));
    EXPECT_TRUE(key->DeleteValue(QStringLiteral("Alt")));
    // Deleting a missing value and writing a name with a line break both fail on the spot, yet
    // they do not spoil the update: EndUpdate() still reports success.
    EXPECT_FALSE(key->DeleteValue(QStringLiteral("Fehlt")));
    EXPECT_FALSE(key->WriteDWord(QStringLiteral("Zwei\nZeilen"), 1));
    EXPECT_EQ(key->ReadString(QStringLiteral("Stimme")), QStringLiteral("Anna"));
    EXPECT_EQ(key->ValueType(QStringLiteral("Alt")), TRegType::None);
    // The file still has its old bytes although the reads above already see the new values. The
    // change reaches it with EndUpdate().
    EXPECT_EQ(tw::test::readFile(File(QStringLiteral("Software/Tastwerk.reg"))), before);
    EXPECT_TRUE(key->EndUpdate());
    TLinuxRegistry again(Root());
    QStringList names;
    ASSERT_TRUE(again.OpenKey(SettingsKey, false)->ValueNames(names));
    EXPECT_EQ(names, (QStringList{"Modus", "Stimme"}));
    // No temporary file is left beside the key.
    EXPECT_EQ(QDir(File(QStringLiteral("Software"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Tastwerk.reg"});
}

// A writer killed at any moment of a save leaves the old or the new values, never a mix,
// and the next save clears what it left behind.
TEST_F(RegistryFiles, AKilledSaveLeavesOldOrNewNeverMixed)
{
    // The test relies on the helper giving all values of one save the same number, and printing
    // SAVED with that number once the save is done. A mix of two saves then shows as two different
    // numbers.
    const int values = 24;
    quint32 lastSaved = 0;
    // All rounds use the same root, so each one starts on what the kill before has left.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        QProcess saver;
        saver.start(Helper(), {"save", Root(), SettingsKey, QString::number(values)});
        ASSERT_TRUE(saver.waitForStarted());
        // Wait for a first save of this round, then kill at a random moment of a later one.
        QByteArray out;
        QElapsedTimer t;
        t.start();
        // Ends with the first reported save, after 30 seconds or when the helper stops by itself;
        // the assertion below tells these apart.
        while (!out.contains("SAVED") && t.elapsed() < 30000 && saver.state() == QProcess::Running) {
            saver.waitForReadyRead(100);
            out += saver.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("SAVED")) << saver.readAllStandardError().constData();
        // Waits between 0 and just under 20 milliseconds, so over the rounds the kill meets
        // different moments of a save.
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        ::kill(pid_t(saver.processId()), SIGKILL);
        ASSERT_TRUE(saver.waitForFinished(30000));
        // Fetches what the helper printed before it died but had not been read yet; otherwise
        // printed would be too low.
        out += saver.readAllStandardOutput();
        const QList<QByteArray> lines = out.trimmed().split('\n');
        // The number follows the six characters of "SAVED ", so "SAVED 7" gives 7. A last line of
        // another form counts as 0.
        const quint32 printed = lines.last().startsWith("SAVED ") ? lines.last().mid(6).toUInt() : 0;

        TLinuxRegistry reg(Root());
        auto key = reg.OpenKey(SettingsKey, false);
        ASSERT_TRUE(key);
        const std::optional<quint32> first = key->ReadDWord(QStringLiteral("V0"));
        ASSERT_TRUE(first);
        // V0 gives the number and all others must match it; one that differs would come from
        // another save.
        for (int i = 1; i < values; ++i)
            ASSERT_EQ(key->ReadDWord(QStringLiteral("V%1").arg(i)), first) << i;
        EXPECT_GE(*first, printed); // a save that was reported is there
        // The kill can fall between the finished save and its report, so the file may be one
        // ahead: after SAVED 7 both 7 and 8 are right, but not 9.
        EXPECT_LE(*first, printed + 1);
        lastSaved = *first;
    }
    EXPECT_GT(lastSaved, 0u);
    // Hidden files are listed too, so a temporary file with a leading dot would be counted.
    const QStringList left = QDir(File(QStringLiteral("Software"))).entryList(QDir::Files | QDir::Hidden);
    EXPECT_LE(left.size(), 2) << left.join(u' ').toStdString(); // at most the one of the last kill
}

} // namespace
