#pragma once
// The native voices, through the native voice object, with end reports of asynchronous
// utterances delivered on the user-interface thread.
#include "SapiBinding.h"
#include "SapiSpeakWaitThread.h"

#include <memory>
#include <vector>

class TSapi5_4 : public TSapiBinding<INativeVoice>
{
public:
    explicit TSapi5_4(TNativeVoiceFactory factory);
    ~TSapi5_4() override;
    TSapi5_4(const TSapi5_4 &) = delete;
    TSapi5_4 &operator=(const TSapi5_4 &) = delete;

    int Speak(const QString &text, std::uint32_t flags) override;
    void Stop() override;

    TStreamEvent OnStartStream() const { return FOnStartStream; }
    void SetOnStartStream(TStreamEvent handler) { FOnStartStream = std::move(handler); }
    TStreamEvent OnEndStream() const { return FOnEndStream; }
    void SetOnEndStream(TStreamEvent handler) { FOnEndStream = std::move(handler); }

    // Called on the user-interface thread by a wait thread's queued report.
    void EndReport(int streamNo, int gen);
    int WaitThreadCount() const { return int(FSpeakWaitThreads.size()); }

private:
    void ListTokens(INativeVoice &voice) override;
    QString DescriptionOf(const TVoiceToken &token) override;
    void StartWait(int streamNo);
    void ReapWaitThreads(bool waitS);

    bool FShuttingDown = false;
    int FSpeakGen = 0;
    std::vector<std::unique_ptr<TSapiSpeakWaitThread>> FSpeakWaitThreads;
    TWaitEventPtr FShutdownEvent = std::make_shared<TWaitEvent>(true, false);
    TStreamEvent FOnStartStream;
    TStreamEvent FOnEndStream;
};
