#include "Sapi5_1.h"

TSapi5_1::TSapi5_1(TAutomationVoiceFactory factory) : FFactory(std::move(factory)) {}

IAutomationVoice &TSapi5_1::Voice()
{
    if (!FVoice) {
        if (!FFactory)
            throw TSpeechError("no voice object");
        FVoice = FFactory();
        if (!FVoice)
            throw TSpeechError("no voice object");
        FVoice->SetOnStartStream(FOnStartStream);
        FVoice->SetOnEndStream(FOnEndStream);
    }
    return *FVoice;
}

void TSapi5_1::ReadTokens()
{
    FTokens.clear();
    FTokenObjs.clear();
    try {
        IAutomationVoice &v = Voice();
        const std::vector<TVoiceToken> voices = v.GetVoices();
        for (const TVoiceToken &t : voices) {
            if (!t)
                throw TSpeechError("no token");
            FTokenObjs.push_back(t);
            FTokens.push_back({v.Description(t, 0), int(FTokenObjs.size()) - 1});
        }
        SortTokenEntries(FTokens);
    } catch (...) {
        FTokens.clear();
        FTokenObjs.clear();
    }
}

QStringList TSapi5_1::Tokens()
{
    ReadTokens();
    return Descriptions(FTokens);
}

TVoiceToken TSapi5_1::Token()
{
    try {
        return Voice().Voice();
    } catch (...) {
        return nullptr;
    }
}

void TSapi5_1::SetToken(const TVoiceToken &token)
{
    if (!token)
        return;
    try {
        IAutomationVoice &v = Voice();
        v.SetVoice(token);
        v.SetRate(FRate);
        v.SetVolume(FVolume);
    } catch (...) {
    }
}

QString TSapi5_1::TokenDescription()
{
    const TVoiceToken t = Token();
    if (!t)
        return {};
    try {
        return Voice().Description(t, 0);
    } catch (...) {
        return {};
    }
}

int TSapi5_1::TokenIndex()
{
    return FindDescriptionInTokensIndex(TokenDescription());
}

void TSapi5_1::SetTokenIndex(int index)
{
    ReadTokens();
    if (index < 0 || index >= FTokens.size())
        return;
    const int pos = FTokens[index].Position;
    if (pos >= 0 && pos < int(FTokenObjs.size()))
        SetToken(FTokenObjs[std::size_t(pos)]);
}

int TSapi5_1::FindDescriptionInTokensIndex(const QString &description)
{
    if (description.isEmpty())
        return -1;
    ReadTokens();
    return FindDescription(FTokens, description);
}

int TSapi5_1::Rate()
{
    try {
        return Token() ? Voice().Rate() : 0;
    } catch (...) {
        return 0;
    }
}

void TSapi5_1::SetRate(int value)
{
    try {
        if (!Token())
            return;
        Voice().SetRate(value);
        FRate = value;
    } catch (...) {
    }
}

int TSapi5_1::Volume()
{
    try {
        return Token() ? Voice().Volume() : 0;
    } catch (...) {
        return 0;
    }
}

void TSapi5_1::SetVolume(int value)
{
    try {
        if (!Token())
            return;
        Voice().SetVolume(value);
        FVolume = value;
    } catch (...) {
    }
}

int TSapi5_1::Speak(const QString &text, std::uint32_t flags)
{
    try {
        return Token() ? Voice().Speak(text, flags) : 0;
    } catch (...) {
        return 0;
    }
}

void TSapi5_1::Stop()
{
    Speak(QString(), SpfPurge);
}

void TSapi5_1::Pause()
{
    try {
        if (Token())
            Voice().Pause();
    } catch (...) {
    }
}

void TSapi5_1::Resume()
{
    try {
        if (Token())
            Voice().Resume();
    } catch (...) {
    }
}

TStreamEvent TSapi5_1::OnStartStream() const
{
    return FOnStartStream;
}

void TSapi5_1::SetOnStartStream(TStreamEvent handler)
{
    FOnStartStream = std::move(handler);
    if (FVoice)
        FVoice->SetOnStartStream(FOnStartStream);
}

TStreamEvent TSapi5_1::OnEndStream() const
{
    return FOnEndStream;
}

void TSapi5_1::SetOnEndStream(TStreamEvent handler)
{
    FOnEndStream = std::move(handler);
    if (FVoice)
        FVoice->SetOnEndStream(FOnEndStream);
}
