#pragma once
// Waits for the end of one asynchronous utterance and reports it on the user-interface thread.
#include "WaitEvent.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <thread>

class TSapi5_4;

class TSapiSpeakWaitThread
{
public:
    // Created suspended, on the user-interface thread.
    TSapiSpeakWaitThread(TSapi5_4 *owner, TWaitEventPtr speakEvent, TWaitEventPtr shutdownEvent, int streamNo, int gen);
    ~TSapiSpeakWaitThread();

    void Start();
    void Terminate() { FTerminated = true; }
    bool Finished() const { return FFinished; }
    void WaitFor();
    // Drops the report if it is still queued; only after the thread has ended.
    void RemovePendingReport();

    TSapi5_4 *FOwner;
    std::atomic<bool> FCallbackDone{false};

private:
    void Execute();

    TWaitEventPtr FSpeakEvent;
    TWaitEventPtr FShutdownEvent;
    int FStreamNo;
    int FGen;
    std::unique_ptr<QObject> FReportTarget; // lives on the user-interface thread
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::thread FThread;
};
