#pragma once
// What the Linux screen reader driver uses: whether a screen reader runs, the speech service
// it talks through, and the braille display.
#include <QString>
#include <functional>

class IScreenReaderProbe
{
public:
    virtual ~IScreenReaderProbe() = default;
    virtual bool ScreenReaderRunning() const = 0;
    // The running screen reader follows the focus over the accessibility bus and says the
    // focused control's name itself (Orca does; a flag on the bus alone says nothing of it).
    virtual bool ReadsFocus() const { return false; }
};

class ISpeechService
{
public:
    virtual ~ISpeechService() = default;
    virtual bool Say(const QString &text, bool interrupt) = 0;
    virtual bool Cancel() = 0;
};

class IBrailleDisplay
{
public:
    virtual ~IBrailleDisplay() = default;
    virtual bool Write(const QString &text) = 0;
};

// The speech service's queue, shared with the screen reader.
class ISpeechQueue
{
public:
    virtual ~ISpeechQueue() = default;
    // Returns once everything queued before the call has been said (by any program), when
    // keepWaiting() returns false, or after timeoutMs. False when no speech service answered.
    virtual bool WaitUntilSaid(int timeoutMs, const std::function<bool()> &keepWaiting) = 0;
};
