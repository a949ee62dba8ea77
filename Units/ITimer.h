#pragma once
// A one-shot timer of the training window. The window connects the timeout to
// the handler (for Timer1Los: TTrainingslauf::Timer1LosTimer); each handler
// switches its timer off first. Starting a running timer starts it anew.
class ITimer
{
public:
    virtual ~ITimer() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};
