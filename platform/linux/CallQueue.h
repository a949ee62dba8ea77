#pragma once
// Calls to a service that may answer late or never (speech-dispatcher) run here, in order, on a
// thread of their own; the caller never waits for them. The thread is left to finish on its own
// when the queue goes, so a hung service cannot hold up the window or the exit.
#include <functional>
#include <memory>

class TCallQueue
{
public:
    TCallQueue();
    ~TCallQueue();
    TCallQueue(const TCallQueue &) = delete;
    TCallQueue &operator=(const TCallQueue &) = delete;

    // False when the call was dropped: too many wait behind a service that does not answer.
    bool Post(std::function<void()> call);
    // True while nothing waits and nothing runs.
    bool Idle() const;

    static constexpr int MaxWaiting = 256;

private:
    struct TState;
    std::shared_ptr<TState> F;
};
