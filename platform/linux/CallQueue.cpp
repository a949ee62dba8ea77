/*
 * One detached thread takes calls from a deque and runs them one at a time, in the order posted.
 * Queue and thread share TState, so it outlives whichever ends first. Closing lets the calls
 * already posted run before the thread returns.
 */
#include "CallQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct TCallQueue::TState
{
    std::mutex Lock;
    std::condition_variable Wake;
    std::deque<std::function<void()>> Calls;
    bool Running = false;
    bool Closed = false;
};

TCallQueue::TCallQueue() : F(std::make_shared<TState>())
{
    std::thread([s = F] {
        std::unique_lock g(s->Lock);
        for (;;) {
            s->Wake.wait(g, [&] { return s->Closed || !s->Calls.empty(); });
            if (s->Calls.empty())
                return; // closed, and everything posted has run
            auto call = std::move(s->Calls.front());
            s->Calls.pop_front();
            s->Running = true;
            // Unlocked during the call, so Post and Idle never wait for it.
            g.unlock();
            try {
                call();
            } catch (...) {
            }
            call = nullptr; // what the call holds goes on this thread, before the next one
            g.lock();
            s->Running = false;
        }
    }).detach();
}

TCallQueue::~TCallQueue()
{
    std::lock_guard g(F->Lock);
    F->Closed = true;
    F->Wake.notify_all();
}

bool TCallQueue::Post(std::function<void()> call)
{
    std::lock_guard g(F->Lock);
    // The running call is not counted: 256 may wait behind it.
    if (int(F->Calls.size()) >= MaxWaiting)
        return false;
    F->Calls.push_back(std::move(call));
    F->Wake.notify_all();
    return true;
}

bool TCallQueue::Idle() const
{
    std::lock_guard g(F->Lock);
    return F->Calls.empty() && !F->Running;
}
