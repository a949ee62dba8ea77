#pragma once
// What the Linux screen reader driver uses: whether a screen reader runs, the speech service
// it talks through, and the braille display.
#include <QString>

class IScreenReaderProbe
{
public:
    virtual ~IScreenReaderProbe() = default;
    virtual bool ScreenReaderRunning() const = 0;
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
