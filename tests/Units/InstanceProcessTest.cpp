// The start of both programs with real processes: the lock, the hand-off key in the
// registry files, and the watch thread of the running instance.
#include "KwRegistry.h"
#include "LinuxRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Instances : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FEnv = QProcessEnvironment::systemEnvironment();
        FEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), FDir.path());
        FEnv.remove(QStringLiteral("DISPLAY")); // the published titles are the window list
        FEnv.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    void TearDown() override
    {
        for (QProcess *p : FProcs) {
            p->closeWriteChannel();
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished(5000);
            delete p;
        }
    }

    QString Root() const { return FDir.filePath(QStringLiteral("config")); }

    QProcess *Start(const QString &program)
    {
        auto *p = new QProcess;
        FProcs << p;
        p->setProcessEnvironment(FEnv);
        p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/tw_test_helper"),
                 {QStringLiteral("instance"), program, Root()});
        return p;
    }

    // Waits for a line of output that starts with prefix; collects what came before.
    static bool WaitLine(QProcess *p, const QByteArray &prefix, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            while (p->canReadLine()) {
                if (p->readLine().startsWith(prefix))
                    return true;
            }
            if (!p->waitForReadyRead(int(qMax<qint64>(1, ms - t.elapsed()))))
                return false;
        }
        return false;
    }

    // A second start must end at once, by itself, without showing anything.
    static void ExpectSecondStart(QProcess *p)
    {
        ASSERT_TRUE(p->waitForFinished(10000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 3);
        EXPECT_TRUE(p->readAllStandardOutput().isEmpty());
    }

    QTemporaryDir FDir;
    QProcessEnvironment FEnv;
    QList<QProcess *> FProcs;
};

TEST_F(Instances, SecondStartBringsTheFirstToTheFront)
{
    QProcess *first = Start(QStringLiteral("trainer"));
    ASSERT_TRUE(WaitLine(first, "READY"));
    QElapsedTimer t;
    t.start();
    ExpectSecondStart(Start(QStringLiteral("trainer")));
    ASSERT_TRUE(WaitLine(first, "MSG 1224"));
    RecordProperty("handoff_ms", int(t.elapsed()));
    TLinuxRegistry reg(Root());
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Tastwerk"))); // taken and removed
}

TEST_F(Instances, StaleCommandsAreDroppedAtStart)
{
    TLinuxRegistry reg(Root());
    ASSERT_TRUE(WriteRegistrySettings(reg, QStringLiteral("Tastwerk"), TRegistrySettings::rsClose({})));
    QProcess *first = Start(QStringLiteral("trainer"));
    ASSERT_TRUE(WaitLine(first, "READY"));
    ExpectSecondStart(Start(QStringLiteral("trainer")));
    // Commands arrive in order: had the stale close come through, it would be first.
    while (!first->canReadLine())
        ASSERT_TRUE(first->waitForReadyRead(10000));
    EXPECT_EQ(first->readLine().trimmed(), QByteArray("MSG 1224"));
}

TEST_F(Instances, TrainerAndConverterNeverInterfere)
{
    QProcess *trainer = Start(QStringLiteral("trainer"));
    ASSERT_TRUE(WaitLine(trainer, "READY"));
    QProcess *converter = Start(QStringLiteral("converter"));
    ASSERT_TRUE(WaitLine(converter, "READY")); // a first instance of its own
    ExpectSecondStart(Start(QStringLiteral("converter")));
    ASSERT_TRUE(WaitLine(converter, "MSG 1224"));
    // The trainer got nothing: end it and read all it said.
    trainer->closeWriteChannel();
    ASSERT_TRUE(trainer->waitForFinished(10000));
    EXPECT_FALSE(trainer->readAllStandardOutput().contains("MSG"));
}

TEST_F(Instances, ACrashedHolderDoesNotBlockTheNextStart)
{
    QProcess *first = Start(QStringLiteral("trainer"));
    ASSERT_TRUE(WaitLine(first, "READY"));
    first->kill(); // SIGKILL: no chance to clean up
    ASSERT_TRUE(first->waitForFinished(5000));
    QProcess *next = Start(QStringLiteral("trainer"));
    EXPECT_TRUE(WaitLine(next, "READY"));
}

} // namespace
