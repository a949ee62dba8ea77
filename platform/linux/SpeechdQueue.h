#pragma once
// Waits for the speech service to finish what is queued: a silent message of ours is queued
// behind everything else of its priority, so its end means the others have been said.
#include "ILinuxScreenReader.h"

#include <QElapsedTimer>

class TSpeechdQueue : public ISpeechQueue
{
public:
    ~TSpeechdQueue() override;
    bool WaitUntilSaid(int timeoutMs, const std::function<bool()> &keepWaiting) override;

private:
    void *Connection(); // SPDConnection
    void *FConnection = nullptr;
    QElapsedTimer FFailed;
};
