#include "InstanceWindows.h"
#include "LinuxSingleInstance.h"
#include "LinuxWindowSystem.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString Trainer = QStringLiteral("Tastwerk V1.31");
const QString Converter = QStringLiteral("Tastwerk-Zeilenkonverter V1.12");

TEST(SingleInstance, OneHolderPerName)
{
    QTemporaryDir dir;
    TLinuxSingleInstance first(dir.path()), second(dir.path()), other(dir.path());
    EXPECT_TRUE(first.Claim(Trainer));
    EXPECT_FALSE(second.Claim(Trainer));
    EXPECT_TRUE(other.Claim(Converter)); // the converter's lock is its own
    first.Release();
    EXPECT_TRUE(second.Claim(Trainer));
}

TEST(SingleInstance, NamesStayInsideTheFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("locks"));
    TLinuxSingleInstance a(dir.filePath(QStringLiteral("locks")));
    ASSERT_TRUE(a.Claim(QStringLiteral("../../x/Tastwerk")));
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

    TInstanceWindows windows(dir.path());
    const QList<TWindowInfo> list = windows.TopLevelWindows();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Title, QStringLiteral("Grundkurs - Tastwerk V1.31"));
    EXPECT_EQ(list[0].Handle, TWindowHandle(::getpid()));
    EXPECT_TRUE(windows.IsWindow(list[0].Handle));

    TLinuxWindowSystem linux(dir.path(), QByteArrayLiteral(":no-such-display"));
    EXPECT_FALSE(linux.HasX11());
    const QList<TWindowInfo> tagged = linux.TopLevelWindows();
    ASSERT_EQ(tagged.size(), 1);
    EXPECT_TRUE(tagged[0].Handle & TLinuxWindowSystem::InstanceBit);
    EXPECT_TRUE(linux.IsWindow(tagged[0].Handle));

    trainer.Release();
    EXPECT_TRUE(windows.TopLevelWindows().isEmpty());
    EXPECT_FALSE(linux.IsWindow(tagged[0].Handle));
}

} // namespace
