#pragma once
// The native voice object on Linux: espeak-ng synthesising into our own sound output, so
// speech mixes with the sounds. The speak-complete event is set once everything queued has
// been heard.
#include "IVoices.h"

#include <memory>

class TEspeakVoice : public INativeVoice
{
public:
    // Throws TSpeechError when espeak-ng could not be initialised; while it still initialises,
    // the voice list is empty and speaking fails until it is done.
    TEspeakVoice();
    ~TEspeakVoice() override;
    // Starts initialising espeak-ng in the background; called early by the platform set-up.
    static void PrepareEngine();

    TVoiceToken Voice() override;
    void SetVoice(const TVoiceToken &token) override;
    std::vector<TVoiceToken> CategoryTokens(const TVoiceToken &token) override;
    std::optional<QString> StringValue(const TVoiceToken &token, const QString &name) override;
    int Rate() override { return FRate; }
    void SetRate(int rate) override { FRate = rate; }
    std::uint16_t Volume() override { return FVolume; }
    void SetVolume(std::uint16_t volume) override { FVolume = volume; }
    int Speak(const QString &text, std::uint32_t flags) override;
    TWaitEventPtr SpeakCompleteEvent() override { return FComplete; }
    void Pause() override {}
    void Resume() override {}
    QString Language(const TVoiceToken &token) override;
    QString FormerDescription(const TVoiceToken &token) override;
    bool VoicesListed() override;
    void WhenVoicesListed(std::function<void()> done) override;

private:
    struct TTarget;
    std::shared_ptr<TTarget> FTarget; // where list notifications are queued to
    TVoiceToken FVoice;
    int FRate = 0;
    std::uint16_t FVolume = 100;
    TWaitEventPtr FComplete = std::make_shared<TWaitEvent>(true, true);
};
