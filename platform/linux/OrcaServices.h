#pragma once
// The Linux screen reader's services: is Orca running, speech through speech-dispatcher,
// braille through brltty (BrlAPI). Connections are made lazily; a missing service is given up
// fast and tried again a few seconds later.
#include "ILinuxScreenReader.h"

#include <QElapsedTimer>

class TLinuxScreenReaderProbe : public IScreenReaderProbe
{
public:
    bool ScreenReaderRunning() const override;

private:
    static bool OrcaProcessRuns();
    static bool AccessibilityBusSaysSo();
    static bool DesktopSettingSaysSo();
    mutable QElapsedTimer FAsked; // the answer is kept briefly: detection runs at every request
    mutable bool FAnswer = false;
};

class TSpeechdService : public ISpeechService
{
public:
    ~TSpeechdService() override;
    bool Say(const QString &text, bool interrupt) override;
    bool Cancel() override;

private:
    void *Connection(); // SPDConnection
    void *FConnection = nullptr;
    QElapsedTimer FFailed;
};

class TBrlapiDisplay : public IBrailleDisplay
{
public:
    ~TBrlapiDisplay() override;
    bool Write(const QString &text) override;

private:
    bool Connect();
    bool FConnected = false;
    QElapsedTimer FFailed;
};
