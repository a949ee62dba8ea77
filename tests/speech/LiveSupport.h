#pragma once
// Live tests need the private services of scripts/with-services.sh: in CI a missing service is a
// failure, elsewhere the test is skipped.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QThread>
#include <gtest/gtest.h>

#define TW_REQUIRE_SERVICE(available, what)                                                        \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (tw::test::liveTestsRequired())                                                     \
                FAIL() << "service missing: " << (what);                                           \
            GTEST_SKIP() << "service missing: " << (what);                                         \
        }                                                                                          \
    } while (0)

namespace tw::test {

// Processes events until done() or timeoutMs passed; returns done().
template <typename F> bool waitUntil(F done, int timeoutMs)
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
    TSinkLock()
        : FLock(QDir(qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath())).filePath("tastwerk-sink.lock"))
    {
        FLock.setStaleLockTime(0);
        FLock.lock();
    }

private:
    QLockFile FLock;
};

} // namespace tw::test
