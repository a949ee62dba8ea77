#pragma once
// The classic voices, through the automation voice object.
#include "SapiBinding.h"

class TSapi5_1 : public TSapiBinding<IAutomationVoice>
{
public:
    explicit TSapi5_1(TAutomationVoiceFactory factory);

    int Speak(const QString &text, std::uint32_t flags) override;
    void Stop() override;

    TStreamEvent OnStartStream() const;
    void SetOnStartStream(TStreamEvent handler);
    TStreamEvent OnEndStream() const;
    void SetOnEndStream(TStreamEvent handler);

private:
    void Connected(IAutomationVoice &voice) override;
    void ListTokens(IAutomationVoice &voice) override;
    QString DescriptionOf(const TVoiceToken &token) override;

    TStreamEvent FOnStartStream, FOnEndStream; // handed to the voice object once it exists
};
