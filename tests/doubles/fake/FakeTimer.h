#pragma once
// A one-shot timer that fires only when the test says so.
#include "ITimer.h"

#include <functional>

class TFakeTimer : public ITimer
{
public:
    void Start() override
    {
        FActive = true;
        ++StartCount;
    }
    void Stop() override { FActive = false; }
    bool IsActive() const override { return FActive; }

    // Runs the handler when the timer is on; answers whether it was.
    bool Fire()
    {
        if (!FActive)
            return false;
        if (OnTimeout)
            OnTimeout();
        return true;
    }

    std::function<void()> OnTimeout;
    int StartCount = 0;

private:
    bool FActive = false;
};
