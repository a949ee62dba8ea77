#include "Sapi5_4.h"

TSapi5_4::TSapi5_4(TNativeVoiceFactory factory) : FFactory(std::move(factory)) {}

TSapi5_4::~TSapi5_4()
{
    FShuttingDown = true;
    FOnStartStream = nullptr;
    FOnEndStream = nullptr;
    ++FSpeakGen;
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

INativeVoice &TSapi5_4::Voice()
{
    if (!FVoice) {
        if (!FFactory)
            throw TSpeechError("no voice object");
        FVoice = FFactory();
        if (!FVoice)
            throw TSpeechError("no voice object");
    }
    return *FVoice;
}

QString TSapi5_4::DescriptionOf(const TVoiceToken &token)
{
    return Voice().StringValue(token, QString()).value_or(QString());
}

void TSapi5_4::ReadTokens()
{
    FTokens.clear();
    FTokenObjs.clear();
    try {
        INativeVoice &v = Voice();
        const TVoiceToken current = v.Voice();
        if (current) {
            for (const TVoiceToken &t : v.CategoryTokens(current)) {
                if (!t)
                    continue;
                FTokenObjs.push_back(t);
                FTokens.push_back({DescriptionOf(t), int(FTokenObjs.size()) - 1});
            }
        }
        SortTokenEntries(FTokens);
    } catch (...) {
        FTokens.clear();
        FTokenObjs.clear();
    }
}

QStringList TSapi5_4::Tokens()
{
    ReadTokens();
    return Descriptions(FTokens);
}

TVoiceToken TSapi5_4::Token()
{
    try {
        return Voice().Voice();
    } catch (...) {
        return nullptr;
    }
}

void TSapi5_4::SetToken(const TVoiceToken &token)
{
    if (!token)
        return;
    try {
        INativeVoice &v = Voice();
        v.SetVoice(token);
        v.SetRate(FRate);
        v.SetVolume(std::uint16_t(FVolume));
    } catch (...) {
    }
}

QString TSapi5_4::TokenDescription()
{
    const TVoiceToken t = Token();
    if (!t)
        return {};
    try {
        return DescriptionOf(t);
    } catch (...) {
        return {};
    }
}

int TSapi5_4::TokenIndex()
{
    return FindDescriptionInTokensIndex(TokenDescription());
}

void TSapi5_4::SetTokenIndex(int index)
{
    ReadTokens();
    if (index < 0 || index >= FTokens.size())
        return;
    const int pos = FTokens[index].Position;
    if (pos >= 0 && pos < int(FTokenObjs.size()))
        SetToken(FTokenObjs[std::size_t(pos)]);
}

int TSapi5_4::FindDescriptionInTokensIndex(const QString &description)
{
    if (description.isEmpty())
        return -1;
    ReadTokens();
    return FindDescription(FTokens, description);
}

int TSapi5_4::Rate()
{
    try {
        return Token() ? Voice().Rate() : 0;
    } catch (...) {
        return 0;
    }
}

void TSapi5_4::SetRate(int value)
{
    try {
        if (!Token())
            return;
        Voice().SetRate(value);
        FRate = value;
    } catch (...) {
    }
}

int TSapi5_4::Volume()
{
    try {
        return Token() ? int(Voice().Volume()) : 0;
    } catch (...) {
        return 0;
    }
}

void TSapi5_4::SetVolume(int value)
{
    try {
        if (!Token())
            return;
        Voice().SetVolume(std::uint16_t(value));
        FVolume = value;
    } catch (...) {
    }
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
        ++FSpeakGen;
        const int streamNo = Voice().Speak(QString(), SpfPurge);
        if (FOnEndStream)
            FOnEndStream(this, streamNo, 0);
    } catch (...) {
    }
}

void TSapi5_4::Pause()
{
    try {
        if (Token())
            Voice().Pause();
    } catch (...) {
    }
}

void TSapi5_4::Resume()
{
    try {
        if (Token())
            Voice().Resume();
    } catch (...) {
    }
}
