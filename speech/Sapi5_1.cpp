/*
 * Speaks through the automation voice object, which delivers the stream events itself. Handlers
 * are kept here as well, because the voice object is created on first use: Connected passes them
 * on then, and the setters update an object that already exists.
 */
#include "Sapi5_1.h"

TSapi5_1::TSapi5_1(TAutomationVoiceFactory factory) : TSapiBinding(std::move(factory)) {}

void TSapi5_1::Connected(IAutomationVoice &voice)
{
    voice.SetOnStartStream(FOnStartStream);
    voice.SetOnEndStream(FOnEndStream);
}

void TSapi5_1::ListTokens(IAutomationVoice &voice)
{
    for (const TVoiceToken &t : voice.GetVoices()) {
        // One null token discards the whole list, since ReadTokens catches the exception and
        // clears what was added so far.
        if (!t)
            throw TSpeechError("no token");
        AddToken(t);
    }
}

QString TSapi5_1::DescriptionOf(const TVoiceToken &token)
{
    return Voice().Description(token, 0);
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
    // An empty text with the purge flag cuts off current speech; with no current voice, Speak
    // returns 0 and nothing happens.
    Speak(QString(), SpfPurge);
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
