#pragma once
// The classic voices, through the automation voice object.
#include "SapiBase.h"

#include <memory>
#include <vector>

class TSapi5_1 : public TSapiBase
{
public:
    explicit TSapi5_1(TAutomationVoiceFactory factory);

    TVoiceToken Token();
    void SetToken(const TVoiceToken &token);
    QString TokenDescription();
    int TokenIndex();
    void SetTokenIndex(int index);
    QStringList Tokens();

    int Rate() override;
    void SetRate(int value) override;
    int Volume() override;
    void SetVolume(int value) override;
    int Speak(const QString &text, std::uint32_t flags) override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    int FindDescriptionInTokensIndex(const QString &description) override;

    TStreamEvent OnStartStream() const;
    void SetOnStartStream(TStreamEvent handler);
    TStreamEvent OnEndStream() const;
    void SetOnEndStream(TStreamEvent handler);

private:
    IAutomationVoice &Voice(); // connects on first use; throws when that fails
    void ReadTokens();

    std::vector<TVoiceToken> FTokenObjs;
    int FRate = 0;
    int FVolume = 80;
    QList<TTokenEntry> FTokens;
    TAutomationVoiceFactory FFactory;
    std::unique_ptr<IAutomationVoice> FVoice;
    TStreamEvent FOnStartStream, FOnEndStream; // handed to the voice object once it exists
};
