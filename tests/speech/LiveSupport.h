#pragma once
// Live tests need the private services of scripts/with-services.sh: in CI a missing service is a
// failure, elsewhere the test is skipped.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#define TW_REQUIRE_SERVICE(available, what)                                                                            \
    do {                                                                                                               \
        if (!(available)) {                                                                                            \
            if (tw::test::liveTestsRequired())                                                                         \
                FAIL() << "service missing: " << (what);                                                               \
            GTEST_SKIP() << "service missing: " << (what);                                                             \
        }                                                                                                              \
    } while (0)

namespace tw::test {

// Processes events until done() or timeoutMs passed; returns done().
template <typename F>
bool waitUntil(F done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return done();
}

// Live tests share one sound server and its null sink: hold this while playing or recording,
// so that test programs running side by side do not hear each other.
class TSinkLock
{
public:
    TSinkLock() : FLock(QDir(qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath())).filePath("tastwerk-sink.lock"))
    {
        FLock.setStaleLockTime(0);
        FLock.lock();
    }

private:
    QLockFile FLock;
};

// A null sink of this test process's own, made the default for every stream the process opens
// (PULSE_SINK is read when the sound connection is made, so construct this first). A sound that
// another test or the speech service plays on the shared sink cannot reach it.
class TPrivateSink
{
public:
    TPrivateSink() : FName(QStringLiteral("twtest%1").arg(QCoreApplication::applicationPid()))
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            return;
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                              QStringLiteral("sink_name=") + FName, QStringLiteral("rate=48000")});
        if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0)
            return;
        FModul = QString::fromLatin1(pactl.readAllStandardOutput()).trimmed();
        qputenv("PULSE_SINK", FName.toLatin1());
    }
    ~TPrivateSink()
    {
        if (!FModul.isEmpty())
            QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), FModul});
    }
    bool Ok() const { return !FModul.isEmpty(); }
    QByteArray Monitor() const { return (FName + QStringLiteral(".monitor")).toLatin1(); }

private:
    QString FName;
    QString FModul;
};

} // namespace tw::test
