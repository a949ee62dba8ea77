#pragma once
// A waitable event (manual or automatic reset) and waiting for the first of two events.
#include <memory>

class TWaitEvent
{
public:
    explicit TWaitEvent(bool manualReset = true, bool signalled = false);
    void Set();
    void Reset();
    bool IsSet() const;

    // Waits until one of the events is set and returns its index (0 or 1); an automatic-reset
    // event is reset by the wait that consumed it. The first event wins when both are set.
    static int WaitAny(TWaitEvent &first, TWaitEvent &second);
    // Waits at most timeoutMs; false on timeout.
    bool Wait(int timeoutMs);

private:
    bool FManualReset;
    bool FSignalled;
};

using TWaitEventPtr = std::shared_ptr<TWaitEvent>;
