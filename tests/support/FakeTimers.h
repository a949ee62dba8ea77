#pragma once
// Timers that run only when the test fires them, for objects that make their own timers.
#include "../doubles/fake/FakeTimer.h"
#include "KwTimer.h"

inline std::unique_ptr<ITimer> FakeTimerMachen(int, std::function<void()> handler)
{
    auto timer = std::make_unique<TFakeTimer>();
    timer->OnTimeout = std::move(handler);
    return timer;
}

// The fake behind a timer that FakeTimerMachen made.
inline TFakeTimer &Fake(const std::unique_ptr<ITimer> &timer)
{
    return dynamic_cast<TFakeTimer &>(*timer);
}
