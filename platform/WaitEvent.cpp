#include "WaitEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// Events are rare and few; one lock and one condition for all of them keeps waiting on two
// events at once simple and free of lost wake-ups.
std::mutex &Lock()
{
    static std::mutex m;
    return m;
}
std::condition_variable &Changed()
{
    static std::condition_variable c;
    return c;
}
} // namespace

TWaitEvent::TWaitEvent(bool manualReset, bool signalled) : FManualReset(manualReset), FSignalled(signalled) {}

void TWaitEvent::Set()
{
    {
        std::lock_guard g(Lock());
        FSignalled = true;
    }
    Changed().notify_all();
}

void TWaitEvent::Reset()
{
    std::lock_guard g(Lock());
    FSignalled = false;
}

bool TWaitEvent::IsSet() const
{
    std::lock_guard g(Lock());
    return FSignalled;
}

int TWaitEvent::WaitAny(TWaitEvent &first, TWaitEvent &second)
{
    std::unique_lock g(Lock());
    Changed().wait(g, [&] { return first.FSignalled || second.FSignalled; });
    TWaitEvent &hit = first.FSignalled ? first : second;
    if (!hit.FManualReset)
        hit.FSignalled = false;
    return &hit == &first ? 0 : 1;
}

bool TWaitEvent::Wait(int timeoutMs)
{
    std::unique_lock g(Lock());
    if (!Changed().wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return FSignalled; }))
        return false;
    if (!FManualReset)
        FSignalled = false;
    return true;
}
