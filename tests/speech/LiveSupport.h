#pragma once
// Live tests need the private services of scripts/with-services.sh: in CI a missing service is a
// failure, elsewhere the test is skipped.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

} // namespace tw::test
