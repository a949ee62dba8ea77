/*
 * Both fake voice classes hold just a reference to one TFakeVoiceState, so a rate or voice set
 * through one object is seen by the others built on that state. The helpers in fakevoice turn
 * positions in Voices into tokens and back, and keep Log and Complete up to date. Speech makes no
 * sound: asynchronous speech lasts until the test calls FinishSpeaking or a purge ends it. Listing
 * works alike, with callbacks parked in WhenListed until FinishListing. The state must outlive the
 * factories and the voices made from it.
 */
#pragma once
// Scripted voice objects. The test owns a TFakeVoiceState; the factories create voice objects
// that work on it, so the test can change the installed voices and read what was asked.
#include "IVoices.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

struct TFakeVoiceState
{
    struct TVoice
    {
        QString Id; // empty: the enumeration yields no token at this position
        std::optional<QString> Description;
        QString Language{};
        QString Former{}; // the description an earlier version gave it
    };
    std::vector<TVoice> Voices; // enumeration order
    int Current = 0;            // index into Voices, -1 none
    bool Installed = true;      // false: creating the voice object fails
    bool FailEnumeration = false;
    // Position in Voices whose Description call throws. -1 matches none, because TokenAt makes
    // tokens for positions from 0 up.
    int FailDescriptionAt = -1;
    bool HasCompleteEvent = true;
    int Rate = 0;
    int Volume = 100;
    int NextStream = 1;
    // Counted in the constructors of both classes, so a creation refused because of Installed
    // leaves it unchanged.
    int Creations = 0;
    QStringList Log; // "voice <id>", "rate <n>", "volume <n>", "speak <text> <flags>", "pause", "resume"
    TWaitEventPtr Complete = std::make_shared<TWaitEvent>(true, true);
    TStreamEvent OnStart, OnEnd;
    // False: the voice list is still being read (the enumeration is empty until FinishListing).
    bool Listed = true;
    std::vector<std::function<void()>> WhenListed;

    // Ends the asynchronous speech in progress.
    void FinishSpeaking() { Complete->Set(); }
    // The list arrives: those waiting for it are told, as the real voice objects do.
    void FinishListing()
    {
        // Set before the callbacks run: one that enumerates then sees the voices, and one that
        // registers again is called at once instead of being queued.
        Listed = true;
        // The member is emptied before the first call, so a second FinishListing does not tell the
        // same callbacks again.
        for (auto &f : std::exchange(WhenListed, {}))
            f();
    }
};

class TFakeVoiceToken : public IVoiceToken
{
public:
    explicit TFakeVoiceToken(int index, QString id) : Index(index), FId(std::move(id)) {}
    QString Id() const override { return FId; }
    // Position in Voices when the token was made. Lookups go by this and not by the id, so after
    // Voices is reordered an old token reads whatever entry now stands there.
    const int Index;

private:
    QString FId;
};

namespace fakevoice {

inline TVoiceToken TokenAt(TFakeVoiceState &s, int i)
{
    // With three voices, both -1 and 3 give null, as does a position whose Id is empty.
    if (i < 0 || i >= int(s.Voices.size()) || s.Voices[std::size_t(i)].Id.isEmpty())
        return nullptr;
    return std::make_shared<TFakeVoiceToken>(i, s.Voices[std::size_t(i)].Id);
}

// Every position of the enumeration, none where a voice has no id.
inline std::vector<TVoiceToken> Tokens(TFakeVoiceState &s)
{
    // Tested before Listed, so a failing enumeration throws even while the list is still pending.
    if (s.FailEnumeration)
        throw TSpeechError("enumeration");
    if (!s.Listed)
        return {};
    std::vector<TVoiceToken> out;
    // Null tokens stay in the result to keep its positions equal to those in Voices: ids a, empty,
    // b give token, null, token.
    for (int i = 0; i < int(s.Voices.size()); ++i)
        out.push_back(TokenAt(s, i));
    return out;
}

inline int IndexOf(const TVoiceToken &t)
{
    // The cast is unchecked: the token must not be null and must come from TokenAt.
    return static_cast<const TFakeVoiceToken &>(*t).Index;
}

inline const TFakeVoiceState::TVoice &At(TFakeVoiceState &s, const TVoiceToken &t)
{
    return s.Voices[std::size_t(IndexOf(t))];
}

// When the list is already there, done runs inside this call, before it returns.
inline void WhenListed(TFakeVoiceState &s, std::function<void()> done)
{
    if (s.Listed)
        done();
    else
        s.WhenListed.push_back(std::move(done));
}

inline int Speak(TFakeVoiceState &s, const QString &text, std::uint32_t flags)
{
    s.Log << QStringLiteral("speak %1 %2").arg(text).arg(flags);
    // Asynchronous text leaves Complete reset, even if the same call purges, since the new speech
    // is then in progress. A purge without such text sets it. Synchronous text without a purge
    // leaves it as it was.
    if (!text.isEmpty() && (flags & SpfAsync))
        s.Complete->Reset();
    else if (flags & SpfPurge)
        s.Complete->Set();
    // Calls with empty text use up a number too: on a fresh state the first two calls return 1 and
    // 2.
    return s.NextStream++;
}

} // namespace fakevoice

class TFakeAutomationVoice : public IAutomationVoice
{
public:
    explicit TFakeAutomationVoice(TFakeVoiceState &s) : S(s) { ++S.Creations; }
    std::vector<TVoiceToken> GetVoices() override { return fakevoice::Tokens(S); }
    QString Description(const TVoiceToken &token, int) override
    {
        const int i = fakevoice::IndexOf(token);
        if (i == S.FailDescriptionAt)
            throw TSpeechError("description");
        // A missing description becomes an empty string here, while StringValue of the native
        // voice passes the empty optional on.
        return S.Voices[std::size_t(i)].Description.value_or(QString());
    }
    TVoiceToken Voice() override { return fakevoice::TokenAt(S, S.Current); }
    void SetVoice(const TVoiceToken &token) override
    {
        // Just the position is kept; Voice() builds a new token from it on each call, so compare
        // ids and not pointers.
        S.Current = fakevoice::IndexOf(token);
        S.Log << QStringLiteral("voice ") + token->Id();
    }
    int Rate() override { return S.Rate; }
    void SetRate(int rate) override
    {
        S.Rate = rate;
        S.Log << QStringLiteral("rate %1").arg(rate);
    }
    int Volume() override { return S.Volume; }
    void SetVolume(int volume) override
    {
        S.Volume = volume;
        S.Log << QStringLiteral("volume %1").arg(volume);
    }
    int Speak(const QString &text, std::uint32_t flags) override { return fakevoice::Speak(S, text, flags); }
    void Pause() override { S.Log << QStringLiteral("pause"); }
    void Resume() override { S.Log << QStringLiteral("resume"); }
    // Stored in the state for the test to call; Speak itself does not fire it.
    void SetOnStartStream(TStreamEvent handler) override { S.OnStart = std::move(handler); }
    void SetOnEndStream(TStreamEvent handler) override { S.OnEnd = std::move(handler); }
    TStreamEvent OnStartStream() const override { return S.OnStart; }
    TStreamEvent OnEndStream() const override { return S.OnEnd; }

    QString Language(const TVoiceToken &token) override { return fakevoice::At(S, token).Language; }
    QString FormerDescription(const TVoiceToken &token) override { return fakevoice::At(S, token).Former; }
    bool VoicesListed() override { return S.Listed; }
    void WhenVoicesListed(std::function<void()> done) override { fakevoice::WhenListed(S, std::move(done)); }

private:
    TFakeVoiceState &S;
};

class TFakeNativeVoice : public INativeVoice
{
public:
    explicit TFakeNativeVoice(TFakeVoiceState &s) : S(s) { ++S.Creations; }
    TVoiceToken Voice() override { return fakevoice::TokenAt(S, S.Current); }
    void SetVoice(const TVoiceToken &token) override
    {
        S.Current = fakevoice::IndexOf(token);
        S.Log << QStringLiteral("voice ") + token->Id();
    }
    std::vector<TVoiceToken> CategoryTokens(const TVoiceToken &) override { return fakevoice::Tokens(S); }
    // The value name is ignored, so any name yields the description.
    std::optional<QString> StringValue(const TVoiceToken &token, const QString &) override
    {
        return S.Voices[std::size_t(fakevoice::IndexOf(token))].Description;
    }
    int Rate() override { return S.Rate; }
    void SetRate(int rate) override
    {
        S.Rate = rate;
        S.Log << QStringLiteral("rate %1").arg(rate);
    }
    std::uint16_t Volume() override { return std::uint16_t(S.Volume); }
    void SetVolume(std::uint16_t volume) override
    {
        S.Volume = volume;
        S.Log << QStringLiteral("volume %1").arg(volume);
    }
    int Speak(const QString &text, std::uint32_t flags) override { return fakevoice::Speak(S, text, flags); }
    TWaitEventPtr SpeakCompleteEvent() override { return S.HasCompleteEvent ? S.Complete : nullptr; }
    void Pause() override { S.Log << QStringLiteral("pause"); }
    void Resume() override { S.Log << QStringLiteral("resume"); }

    QString Language(const TVoiceToken &token) override { return fakevoice::At(S, token).Language; }
    QString FormerDescription(const TVoiceToken &token) override { return fakevoice::At(S, token).Former; }
    bool VoicesListed() override { return S.Listed; }
    void WhenVoicesListed(std::function<void()> done) override { fakevoice::WhenListed(S, std::move(done)); }

private:
    TFakeVoiceState &S;
};

inline TAutomationVoiceFactory FakeAutomationVoiceFactory(TFakeVoiceState &s)
{
    return [&s]() -> std::unique_ptr<IAutomationVoice> {
        // Read at each creation and not when the factory is made, so a test can change Installed
        // between two calls.
        if (!s.Installed)
            throw TSpeechError("not installed");
        return std::make_unique<TFakeAutomationVoice>(s);
    };
}

inline TNativeVoiceFactory FakeNativeVoiceFactory(TFakeVoiceState &s)
{
    return [&s]() -> std::unique_ptr<INativeVoice> {
        if (!s.Installed)
            throw TSpeechError("not installed");
        return std::make_unique<TFakeNativeVoice>(s);
    };
}
