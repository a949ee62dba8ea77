#include "KwTimer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until done() holds; the generous limit is for a loaded machine.
template <class F>
bool Warten(F done)
{
    QDeadlineTimer limit(30000);
    while (!done() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// The programs' timers: stopped when made, one shot per start, and a stopped timer never fires.
TEST(QtTimer, OneShotPerStartAndStopCancels)
{
    int erster = 0, gestoppt = 0, spaeter = 0;
    const std::unique_ptr<ITimer> a = QtTimerMachen(1, [&] { ++erster; });
    const std::unique_ptr<ITimer> b = QtTimerMachen(1, [&] { ++gestoppt; });
    const std::unique_ptr<ITimer> c = QtTimerMachen(50, [&] { ++spaeter; });
    EXPECT_FALSE(a->IsActive());
    a->Start();
    b->Start();
    EXPECT_TRUE(b->IsActive());
    b->Stop();
    EXPECT_FALSE(b->IsActive());
    c->Start();
    // c is due last: once it has fired, a and b would have too.
    ASSERT_TRUE(Warten([&] { return spaeter == 1; }));
    EXPECT_EQ(erster, 1);
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(gestoppt, 0);

    // Once more: a second shot only after a second start.
    c->Start();
    ASSERT_TRUE(Warten([&] { return spaeter == 2; }));
    EXPECT_EQ(erster, 1);
}

} // namespace
