/*
 * Speaks through the native voice object and produces the start and end events itself. An
 * asynchronous Speak starts a wait thread on the voice's completion event, and the thread's report
 * arrives in EndReport. FSpeakGen numbers the utterances, so a report counts only if nothing was
 * spoken or stopped since. Finished threads are collected at the next asynchronous Speak, the rest
 * in the destructor.
 */
#include "Sapi5_4.h"

TSapi5_4::TSapi5_4(TNativeVoiceFactory factory) : TSapiBinding(std::move(factory)) {}

TSapi5_4::~TSapi5_4()
{
    FShuttingDown = true;
    FOnStartStream = nullptr;
    FOnEndStream = nullptr;
    ++FSpeakGen;
    // The flag, the cleared handlers and the new generation come before this signal, so a report
    // triggered by shutdown is ignored. The threads are joined last, while the members they use
    // still exist.
    FShutdownEvent->Set();
    if (FVoice) {
        try {
            if (FVoice->Voice())
                FVoice->Speak(QString(), SpfPurge);
        } catch (...) {
        }
    }
    ReapWaitThreads(true);
}

QString TSapi5_4::DescriptionOf(const TVoiceToken &token)
{
    return Voice().StringValue(token, QString()).value_or(QString());
}

void TSapi5_4::ListTokens(INativeVoice &voice)
{
    // The category to list is taken from the current voice; without one the list stays empty.
    const TVoiceToken current = voice.Voice();
    if (!current)
        return;
    for (const TVoiceToken &t : voice.CategoryTokens(current))
        if (t)
            AddToken(t);
}

int TSapi5_4::Speak(const QString &text, std::uint32_t flags)
{
    int streamNo = 0;
    try {
        if (!Token())
            return 0;
        const bool async = flags & SpfAsync;
        if (flags & SpfPurge)
            ++FSpeakGen;
        if (async && FOnStartStream)
            FOnStartStream(this, 0, 0);
        streamNo = Voice().Speak(text, flags);
        if (async)
            StartWait(streamNo);
        else if (!text.isEmpty() && FOnEndStream)
            FOnEndStream(this, streamNo, 0);
    } catch (...) {
    }
    return streamNo;
}

void TSapi5_4::StartWait(int streamNo)
{
    if (FShuttingDown || !FVoice)
        return;
    ReapWaitThreads(false);
    const int gen = ++FSpeakGen;
    const TWaitEventPtr speakEvent = FVoice->SpeakCompleteEvent();
    if (!speakEvent)
        return;
    // Stored before starting, so a failed start has to remove the entry again. Speak swallows the
    // rethrown exception and still returns the stream number.
    FSpeakWaitThreads.push_back(
        std::make_unique<TSapiSpeakWaitThread>(this, speakEvent, FShutdownEvent, streamNo, gen));
    try {
        FSpeakWaitThreads.back()->Start();
    } catch (...) {
        FSpeakWaitThreads.pop_back();
        throw;
    }
}

void TSapi5_4::ReapWaitThreads(bool waitS)
{
    // Runs backwards because erasing shifts only entries already visited.
    for (auto i = FSpeakWaitThreads.size(); i-- > 0;) {
        TSapiSpeakWaitThread &t = *FSpeakWaitThreads[i];
        if (waitS) {
            t.Terminate();
            t.WaitFor();
        } else if (!t.Finished() || !t.FCallbackDone) {
            continue; // still waiting, or its report is queued and must run first
        }
        t.WaitFor();
        t.RemovePendingReport();
        t.FOwner = nullptr;
        FSpeakWaitThreads.erase(FSpeakWaitThreads.begin() + qsizetype(i));
    }
}

void TSapi5_4::EndReport(int streamNo, int gen)
{
    if (!FShuttingDown && gen == FSpeakGen && FOnEndStream)
        FOnEndStream(nullptr, streamNo, 0);
}

void TSapi5_4::Stop()
{
    try {
        if (!Token())
            return;
        // Raised before the purge, so the interrupted utterance's own report is dropped and its
        // end is announced just once, below.
        ++FSpeakGen;
        const int streamNo = Voice().Speak(QString(), SpfPurge);
        if (FOnEndStream)
            FOnEndStream(this, streamNo, 0);
    } catch (...) {
    }
}
