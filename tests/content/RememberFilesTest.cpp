/*
 * Checks a list that keeps a number for each text file, from adding and finding through saving and
 * loading to failed writes. Each test builds its own Fixture, a temporary directory with two real
 * text files and the path of a store that does not exist yet, so the tests share no files. Most of
 * them follow Changed around Save and Load, because that flag decides whether Save touches the
 * disk at all.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include "KwTextFile.h"
#include "RememberFilesC.h"
#include "TestSupport.h"

using tw::test::readFile;
using tw::test::writeFile;

namespace {

struct Fixture
{
    // Must stay the first member: members are initialised in order of declaration, and the paths
    // below are built from this directory. Its destructor removes the directory with everything a
    // test left in it.
    QTemporaryDir dir;
    QString a = writeFile(dir, QStringLiteral("Texte/a.txt"), "x");
    QString b = writeFile(dir, QStringLiteral("Texte/Äb.txt"), "x");
    // Only the path is composed; no file is created, so this name stands for a file that does not
    // exist.
    QString missing = dir.filePath(QStringLiteral("Texte/fehlt.txt"));
    QString store = dir.filePath(QStringLiteral("RememberFiles.txt"));
};

// Writes beyond a few bytes fail with EFBIG, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        // SIGXFSZ would end the process by default. Ignoring it before the limit is lowered turns
        // the oversized write into an ordinary error return.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = FOld;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

} // namespace

TEST(RememberFiles, AddFindDelete)
{
    Fixture f;
    TRememberFiles r(f.store);
    r.Add(f.a, 5);
    EXPECT_TRUE(r.Changed());
    EXPECT_EQ(r.Find(f.a), 5);

    ASSERT_TRUE(r.Save());
    EXPECT_FALSE(r.Changed());
    // Blanks and tabs around a name do not make a second entry, and an equal number leaves the
    // flag alone.
    r.Add(QStringLiteral("  ") + f.a + QStringLiteral(" \t"), 5);
    EXPECT_FALSE(r.Changed()) << "the same line again changes nothing";
    EXPECT_EQ(r.Count(), 1);

    r.Add(f.a, 7);
    EXPECT_TRUE(r.Changed());
    EXPECT_EQ(r.Count(), 1);
    // Lookup ignores case, while the stored Filename keeps the spelling it was added with.
    EXPECT_EQ(r.Find(f.a.toUpper()), 7);
    EXPECT_EQ(r.FindItem(f.a)->Filename, f.a);

    r.Add(f.b, 2);
    EXPECT_EQ(r.Find(f.b.toUpper()), 2);
    // Adding with number 0 removes the entry, and Find reports a name without an entry as -1.
    r.Add(f.a, 0);
    EXPECT_EQ(r.Find(f.a), -1);
    r.Delete(f.b);
    EXPECT_EQ(r.Count(), 0);

    r.Add(f.missing, 3);
    r.Add(QString(), 3);
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(r.FindItem(QStringLiteral("   ")), nullptr);

    // A file that vanished is forgotten on its next Add.
    r.Add(f.a, 4);
    QFile::remove(f.a);
    r.Add(f.a, 4);
    EXPECT_EQ(r.Count(), 0);
}

TEST(RememberFiles, LoadIsLenient)
{
    Fixture f;
    // Line ends are mixed on purpose: CR LF, LF and a lone CR. Lines without a usable number or
    // file are skipped, and empty pieces between bars are dropped, so "  || 9 ||  %2 | Rest" gives
    // 9 for the second file. The closing -1 line leaves the 12 of the first file as it was.
    const QByteArray text = QStringLiteral("12 | %1\r\n"
                                           "3 | %2\n"
                                           "0 | %2\r"
                                           "abc | %2\n"
                                           "%2\n"
                                           "| %2\n"
                                           "4 | %3\n"
                                           "  || 9 ||  %2 | Rest\n"
                                           "-1 | %1\n")
                                .arg(f.a, f.b, f.missing)
                                .toUtf8();
    writeFile(f.dir, QStringLiteral("RememberFiles.txt"), text);
    TRememberFiles r(f.store);
    // Leaves the list changed before loading, so the check after Load shows that loading resets
    // the flag.
    r.Add(f.a, 1);
    ASSERT_TRUE(r.Load());
    EXPECT_FALSE(r.Changed());
    EXPECT_EQ(r.Count(), 2);
    EXPECT_EQ(r.Find(f.a), 12);
    EXPECT_EQ(r.Find(f.b), 9) << "a later line replaces an earlier one";
    EXPECT_EQ(r.Find(f.missing), -1);
}

TEST(RememberFiles, LoadMissingAndUnreadable)
{
    Fixture f;
    TRememberFiles r(f.store);
    r.Add(f.a, 2);
    // A store that does not exist counts as an empty list, not as a failure, and the entry added
    // before is dropped.
    EXPECT_TRUE(r.Load());
    EXPECT_EQ(r.Count(), 0);

    QDir().mkpath(f.store); // exists, but cannot be read as a text
    r.Add(f.a, 2);
    EXPECT_FALSE(r.Load());
    EXPECT_EQ(r.Count(), 0);
}

TEST(RememberFiles, SaveWritesUtf8CrLfAndReadsBack)
{
    Fixture f;
    TRememberFiles r(f.store);
    r.Add(f.b, 3);
    r.Add(f.a, 12);
    ASSERT_TRUE(r.Save());
    const QByteArray bytes = readFile(f.store);
    // Entries are written in the order they were added, not sorted: the second file of the fixture
    // comes first.
    EXPECT_EQ(bytes, QStringLiteral("3 | %1\r\n12 | %2\r\n").arg(f.b, f.a).toUtf8());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"RememberFiles.txt"})
        << "no temporary file is left behind";

    TRememberFiles back(f.store);
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.Find(f.b), 3);
    EXPECT_EQ(back.Find(f.a), 12);
}

TEST(RememberFiles, SaveOnlyWhenChangedAndDeletesWhenEmpty)
{
    Fixture f;
    TRememberFiles r(f.store);
    r.Add(f.a, 2);
    ASSERT_TRUE(r.Save());
    // With the store removed behind the list's back, a Save that wrote anyway would bring the file
    // back and be noticed.
    ASSERT_TRUE(QFile::remove(f.store));
    EXPECT_TRUE(r.Save());
    EXPECT_FALSE(QFile::exists(f.store)) << "unchanged lists are not written";

    r.Add(f.a, 3);
    ASSERT_TRUE(r.Save());
    ASSERT_TRUE(QFile::exists(f.store));
    // Once the last entry is gone, Save removes the store instead of leaving an empty file.
    r.Delete(f.a);
    EXPECT_TRUE(r.Save());
    EXPECT_FALSE(QFile::exists(f.store));
    EXPECT_FALSE(r.Changed());
}

TEST(RememberFiles, ReplacesReadOnlyFile)
{
    Fixture f;
    writeFile(f.dir, QStringLiteral("RememberFiles.txt"), "alt\r\n");
    // Without write permission on the old file, opening it for writing in place would fail for an
    // ordinary user, yet Save has to succeed.
    QFile::setPermissions(f.store, QFileDevice::ReadOwner);
    TRememberFiles r(f.store);
    r.Add(f.a, 2);
    EXPECT_TRUE(r.Save());
    EXPECT_EQ(readFile(f.store), QStringLiteral("2 | %1\r\n").arg(f.a).toUtf8());
}

TEST(RememberFiles, FailedWriteKeepsOldFileAndChanged)
{
    Fixture f;
    TRememberFiles r(f.store);
    r.Add(f.a, 2);
    ASSERT_TRUE(r.Save());
    const QByteArray old = readFile(f.store);

    r.Add(f.b, 40);
    {
        // Eight bytes are fewer than one line with a full path needs. The inner block ends the
        // limit before the store is read and saved again.
        FileSizeLimit limit(8);
        EXPECT_FALSE(r.Save());
    }
    EXPECT_TRUE(r.Changed());
    EXPECT_EQ(readFile(f.store), old);
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"RememberFiles.txt"});

    // The directory of this store does not exist; Save reports failure instead of creating it.
    TRememberFiles gone(f.dir.filePath(QStringLiteral("fehlt/RememberFiles.txt")));
    gone.Add(f.a, 2);
    EXPECT_FALSE(gone.Save());
    EXPECT_TRUE(gone.Changed());

    EXPECT_TRUE(r.Save()) << "the next attempt writes";
    EXPECT_FALSE(r.Changed());
}
