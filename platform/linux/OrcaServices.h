#pragma once
// The Linux screen reader's services: is Orca running, speech through speech-dispatcher,
// braille through brltty (BrlAPI). Connections are made lazily; a missing service is given up
// fast and tried again a few seconds later.
#include "CallQueue.h"
#include "ILinuxScreenReader.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

class TLinuxScreenReaderProbe : public IScreenReaderProbe
{
public:
    bool ScreenReaderRunning() const override;
    bool ReadsFocus() const override;
    static bool OrcaProcessRuns();
    static bool AccessibilityBusSaysSo();
    // GNOME's "screen reader enabled" setting; false without a display.
    static bool DesktopSettingSaysSo();

private:
    mutable QElapsedTimer FAsked; // the answer is kept briefly: detection runs at every request
    mutable bool FAnswer = false;
    mutable bool FOrcaS = false;
    mutable int FLogged = -1; // the answer last written to the log
};

// Speech-dispatcher's calls run on a queue of their own: a busy or hung service never holds
// up the caller.
class TSpeechdService : public ISpeechService
{
public:
    TSpeechdService();
    ~TSpeechdService() override;
    // True when the text was handed on and the service did not fail of late.
    bool Say(const QString &text, bool interrupt) override;
    bool Cancel() override;

private:
    struct TLink;
    std::shared_ptr<TLink> FLink;
    TCallQueue FCalls;
    bool FSaid = false; // nothing of ours to cancel before the first text
};

// Shows a message for showMs, then gives the display back (leaves TTY mode). While
// otherOwner() says another client shows the screen (Orca), nothing is written.
class TBrlapiDisplay : public IBrailleDisplay
{
public:
    static constexpr int ShowMs = 4000;
    explicit TBrlapiDisplay(std::function<bool()> otherOwner = {}, int showMs = ShowMs);
    ~TBrlapiDisplay() override;
    bool Write(const QString &text) override;

private:
    bool Connect();
    void Release();
    std::function<bool()> FOtherOwner;
    bool FConnected = false;
    QElapsedTimer FFailed;
    QTimer FLeave;
};
