#pragma once
// The classic voice object on Linux: the system's voices through speech-dispatcher.
// Every call to the service runs on a queue of its own, so a service that is busy listing its
// voices or that never answers costs the caller nothing; our own stream numbers stand for the
// service's message ids. Begin and end notifications arrive on libspeechd's thread and are
// passed to the user-interface thread.
#include "CallQueue.h"
#include "IVoices.h"

#include <QObject>
#include <memory>

struct TSpdLink;

// Whether speech-dispatcher's socket is there to talk to; asks the service nothing.
bool SpeechdSocketThere();

class TSpeechdVoice : public IAutomationVoice
{
public:
    // Throws TSpeechError when no speech-dispatcher socket is there to talk to.
    TSpeechdVoice();
    ~TSpeechdVoice() override;

    // Starts reading the voice list in the background (it takes seconds); later lists are served
    // from that copy. Called early by the platform set-up.
    static void PrepareVoiceList();
    // A listing that has not ended after this long is given up on (the service hangs).
    static constexpr int ListingGuardMs = 120000;

    std::vector<TVoiceToken> GetVoices() override;
    QString Description(const TVoiceToken &token, int locale) override;
    QString FormerDescription(const TVoiceToken &token) override;
    QString Language(const TVoiceToken &token) override;
    bool VoicesListed() override;
    void WhenVoicesListed(std::function<void()> done) override;
    TVoiceToken Voice() override { return FVoice; }
    void SetVoice(const TVoiceToken &token) override;
    int Rate() override { return FRate; }
    void SetRate(int rate) override;
    int Volume() override { return FVolume; }
    void SetVolume(int volume) override;
    // Without SpfAsync it waits for the end of speech, at most a minute.
    int Speak(const QString &text, std::uint32_t flags) override;
    void Pause() override;
    void Resume() override;
    void SetOnStartStream(TStreamEvent handler) override { FOnStart = std::move(handler); }
    void SetOnEndStream(TStreamEvent handler) override { FOnEnd = std::move(handler); }
    TStreamEvent OnStartStream() const override { return FOnStart; }
    TStreamEvent OnEndStream() const override { return FOnEnd; }

    // True once every call posted so far has been answered (or given up).
    bool CallsDone() const { return FCalls.Idle(); }

private:
    friend struct TSpdLink;
    void Notify(int stream, bool begin); // user-interface thread

    std::shared_ptr<TSpdLink> FLink;
    TCallQueue FCalls;
    TVoiceToken FVoice;
    int FRate = 0;
    int FVolume = 100;
    int FNextStream = 1;
    TStreamEvent FOnStart, FOnEnd;
    std::unique_ptr<QObject> FTarget; // queued notifications run in its thread
};
