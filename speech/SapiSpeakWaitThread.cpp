/*
 * Blocks a worker thread until the utterance's speak event or the shutdown event fires, and after
 * a speak event queues the end report to the thread that created the object. FCallbackDone turns
 * true once that report has run, or at once when none is queued.
 */
#include "SapiSpeakWaitThread.h"

#include "Sapi5_4.h"

TSapiSpeakWaitThread::TSapiSpeakWaitThread(TSapi5_4 *owner, TWaitEventPtr speakEvent, TWaitEventPtr shutdownEvent,
                                           int streamNo, int gen)
    : FOwner(owner), FSpeakEvent(std::move(speakEvent)), FShutdownEvent(std::move(shutdownEvent)), FStreamNo(streamNo),
      FGen(gen), FReportTarget(std::make_unique<QObject>())
{
}

TSapiSpeakWaitThread::~TSapiSpeakWaitThread()
{
    WaitFor();
}

void TSapiSpeakWaitThread::Start()
{
    FThread = std::thread([this] { Execute(); });
}

void TSapiSpeakWaitThread::WaitFor()
{
    if (FThread.joinable())
        FThread.join();
}

void TSapiSpeakWaitThread::RemovePendingReport()
{
    FReportTarget.reset(); // queued calls to a deleted object never run
}

void TSapiSpeakWaitThread::Execute()
{
    // Index 1 is the second argument, the speak event; a Terminate that came in during the wait
    // still suppresses the report.
    const int which = TWaitEvent::WaitAny(*FShutdownEvent, *FSpeakEvent);
    if (which == 1 && !FTerminated) {
        QMetaObject::invokeMethod(
            FReportTarget.get(),
            [this] {
                if (FOwner)
                    FOwner->EndReport(FStreamNo, FGen);
                FCallbackDone = true;
            },
            Qt::QueuedConnection);
    } else {
        FCallbackDone = true;
    }
    FFinished = true;
}
