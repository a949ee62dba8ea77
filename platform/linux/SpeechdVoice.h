#pragma once
// The classic voice object on Linux: the system's voices through speech-dispatcher.
// Message ids are the stream numbers; begin and end notifications arrive on libspeechd's
// thread and are passed to the user-interface thread.
#include "IVoices.h"

#include <QObject>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

class TSpeechdVoice : public IAutomationVoice
{
public:
    // Throws TSpeechError when speech-dispatcher cannot be reached.
    TSpeechdVoice();
    ~TSpeechdVoice() override;

    // Starts reading the voice list in the background (it takes seconds); later lists are served
    // from that copy. Called early by the platform set-up.
    static void PrepareVoiceList();

    std::vector<TVoiceToken> GetVoices() override;
    QString Description(const TVoiceToken &token, int locale) override;
    TVoiceToken Voice() override { return FVoice; }
    void SetVoice(const TVoiceToken &token) override;
    int Rate() override { return FRate; }
    void SetRate(int rate) override;
    int Volume() override { return FVolume; }
    void SetVolume(int volume) override;
    int Speak(const QString &text, std::uint32_t flags) override;
    void Pause() override;
    void Resume() override;
    void SetOnStartStream(TStreamEvent handler) override { FOnStart = std::move(handler); }
    void SetOnEndStream(TStreamEvent handler) override { FOnEnd = std::move(handler); }
    TStreamEvent OnStartStream() const override { return FOnStart; }
    TStreamEvent OnEndStream() const override { return FOnEnd; }

    // From libspeechd's thread.
    void Notified(std::size_t msgId, int type);

private:
    void *FConnection = nullptr; // SPDConnection
    std::size_t FClientId = 0;
    TVoiceToken FVoice;
    int FRate = 0;
    int FVolume = 100;
    TStreamEvent FOnStart, FOnEnd;
    std::unique_ptr<QObject> FTarget; // queued notifications run in its thread
    std::mutex FLock;
    std::condition_variable FEnded;
    std::set<std::size_t> FFinished; // ended messages a synchronous Speak may wait for
};
