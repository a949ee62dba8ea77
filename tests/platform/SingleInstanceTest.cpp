/*
 * Exercises the per-name lock of TLinuxSingleInstance and the window lists built from the files in
 * its folder. Claim takes a name, PublishTitle adds a title under that claim and Release gives
 * both up, while TInstanceWindows and TLinuxWindowSystem read the same folder and report the
 * titles of live holders. The tests work in temporary folders, so a running program's locks cannot
 * interfere. Later tests cover refused claims, where ClaimError separates an impossible lock from
 * one merely held, and the choice and permissions of the default folder.
 */
#include "InstanceWindows.h"
#include "LinuxSingleInstance.h"
#include "LinuxWindowSystem.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Trainer = QStringLiteral("Tastwerk V1.31");
const QString Converter = QStringLiteral("Tastwerk-Zeilenkonverter V1.12");

TEST(SingleInstance, OneHolderPerName)
{
    QTemporaryDir dir;
    // All three live in one process, so the lock has to conflict between objects; a per-process
    // record lock such as fcntl's F_SETLK would let the second Claim through.
    TLinuxSingleInstance first(dir.path()), second(dir.path()), other(dir.path());
    EXPECT_TRUE(first.Claim(Trainer));
    EXPECT_FALSE(second.Claim(Trainer));
    EXPECT_TRUE(other.Claim(Converter)); // the converter's lock is its own
    // The name must become free here, while the object still exists, not only when it is
    // destroyed.
    first.Release();
    EXPECT_TRUE(second.Claim(Trainer));
}

TEST(SingleInstance, NamesStayInsideTheFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("locks"));
    TLinuxSingleInstance a(dir.filePath(QStringLiteral("locks")));
    ASSERT_TRUE(a.Claim(QStringLiteral("../../x/Tastwerk")));
    // QDir::Hidden matters because the claimed name starts with dots: a lock file that kept them
    // would otherwise be missing from the count.
    const QStringList files = QDir(dir.filePath(QStringLiteral("locks"))).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(TLinuxSingleInstance::FileSuffix()));
    EXPECT_FALSE(files[0].contains(u'/'));
}

TEST(SingleInstance, PublishedTitlesAreTheWindowsWithoutADisplay)
{
    QTemporaryDir dir;
    TLinuxSingleInstance trainer(dir.path());
    ASSERT_TRUE(trainer.Claim(Trainer));
    ASSERT_TRUE(trainer.PublishTitle(QStringLiteral("Grundkurs - Tastwerk V1.31")));

    // A file left by an instance that is gone names no window, though the pid is alive.
    tw::test::writeFile(dir, QStringLiteral("Tastwerk-Zeilenkonverter V1.12") + TLinuxSingleInstance::FileSuffix(),
                        QByteArray::number(::getpid()) + "\nTastwerk-Zeilenkonverter V1.12\n");

    // The folder now holds two title files, but only the trainer's has a live claim behind it,
    // hence one entry below.
    TInstanceWindows windows(dir.path());
    const QList<TWindowInfo> list = windows.TopLevelWindows();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Title, QStringLiteral("Grundkurs - Tastwerk V1.31"));
    // In this class the handle is simply the pid of the publishing process.
    EXPECT_EQ(list[0].Handle, TWindowHandle(::getpid()));
    EXPECT_TRUE(windows.IsWindow(list[0].Handle));

    // A display that cannot be reached leaves the instance folder as the only source of windows.
    TLinuxWindowSystem linux(dir.path(), QByteArrayLiteral(":no-such-display"));
    EXPECT_FALSE(linux.HasX11());
    const QList<TWindowInfo> tagged = linux.TopLevelWindows();
    ASSERT_EQ(tagged.size(), 1);
    // The bit marks a handle that came from an instance file; IsWindow has to accept the handle
    // with the bit still set.
    EXPECT_TRUE(tagged[0].Handle & TLinuxWindowSystem::InstanceBit);
    EXPECT_TRUE(linux.IsWindow(tagged[0].Handle));

    // Once the claim is gone, the handle fetched earlier must go stale too, not just drop out of
    // new lists.
    trainer.Release();
    EXPECT_TRUE(windows.TopLevelWindows().isEmpty());
    EXPECT_FALSE(linux.IsWindow(tagged[0].Handle));
}

// A lock that cannot be taken at all says why, in German; one held by another process does not.
TEST(SingleInstance, ALockThatCannotBeTakenSaysWhy)
{
    struct Case
    {
        const char *name;
        // Puts the obstacle in place and returns false where this user cannot create it, which
        // skips the case.
        std::function<bool(const QString &dir, const QString &file)> plant;
        const char *why;
    };
    const Case cases[] = {
        {"planted link", [](const QString &, const QString &f) { return QFile::link(QStringLiteral("/dev/null"), f); },
         "Verknüpfung"},
        {"planted folder", [](const QString &, const QString &f) { return QDir().mkdir(f); }, "Ordner statt"},
        {"missing folder", [](const QString &d, const QString &) { return QDir(d).removeRecursively(); },
         "Der Ordner fehlt"},
        // Only root can give a file to someone else.
        {"someone else's file",
         [](const QString &, const QString &f) {
             QFile file(f);
             // The uid is tested first, so for an ordinary user no file is created; for root, open
             // creates the file that chown then gives away.
             return ::getuid() == 0 && file.open(QIODevice::WriteOnly) &&
                    ::chown(QFile::encodeName(f).constData(), 65534, 65534) == 0;
         },
         "anderen Benutzer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("run"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // Has to equal the path Claim builds for this name; otherwise a planted obstacle lies
        // beside the lock and the claim succeeds.
        const QString file = folder + u'/' + Trainer + TLinuxSingleInstance::FileSuffix();
        if (!c.plant(folder, file))
            continue; // not possible for this user
        TLinuxSingleInstance instance(folder);
        EXPECT_FALSE(instance.Claim(Trainer));
        EXPECT_TRUE(instance.ClaimError().contains(QString::fromUtf8(c.why))) << instance.ClaimError().toStdString();
    }

    QTemporaryDir dir;
    TLinuxSingleInstance first(dir.path()), second(dir.path());
    ASSERT_TRUE(first.Claim(Trainer));
    EXPECT_FALSE(second.Claim(Trainer));
    EXPECT_TRUE(second.ClaimError().isEmpty());
}

// Without $XDG_RUNTIME_DIR the lock lives in a folder of the user's own, made private.
TEST(SingleInstance, WithoutRuntimeFolderTheLockFolderIsPrivate)
{
    QTemporaryDir dir;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    // Runs on a failed ASSERT too, since the environment is shared with the tests that follow. A
    // null value means the variable was unset, an empty one that it was set to nothing, so only
    // null leads to qunsetenv.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", runtime);
        if (runtime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", cache);
        if (cache.isNull())
            qunsetenv("XDG_CACHE_HOME");
    });
    // Must come after the environment changes above, which decide the result.
    const QString folder = TLinuxSingleInstance::DefaultDir();
    ASSERT_EQ(folder, dir.filePath(QStringLiteral("cache/Tastwerk/instanz")));
    const auto mode = [&] {
        struct stat st
        {};
        // lstat looks at the entry itself, so a link is not mistaken for its target. A missing
        // folder or a foreign owner gives -1, and the mask 07777 keeps the setuid, setgid and
        // sticky bits, so a match with 0700 rules those out as well.
        return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && st.st_uid == ::getuid()
                   ? int(st.st_mode & 07777)
                   : -1;
    };
    {
        // The inner scope ends this instance before the next one claims the same name.
        TLinuxSingleInstance instance(folder);
        ASSERT_TRUE(instance.Claim(Trainer)) << instance.ClaimError().toStdString();
        EXPECT_EQ(mode(), 0700);
    }
    // A folder opened up to others is closed again.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    {
        TLinuxSingleInstance instance(folder);
        ASSERT_TRUE(instance.Claim(Trainer));
        EXPECT_EQ(mode(), 0700);
    }
    // A link in the folder's place is not followed.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // QFile::link does not replace an existing entry, so the real folder had to be removed first.
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    TLinuxSingleInstance instance(folder);
    EXPECT_FALSE(instance.Claim(Trainer));
    EXPECT_TRUE(instance.ClaimError().contains(u"nicht dir allein"));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

} // namespace
