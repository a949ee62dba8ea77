#pragma once
// The two voice objects the voice bindings talk to. Every call may throw TSpeechError when the
// voice service cannot be reached or a call fails; the bindings absorb it.
#include "WaitEvent.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct TSpeechError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// One installed voice; the same voice yields equal Ids.
class IVoiceToken
{
public:
    virtual ~IVoiceToken() = default;
    virtual QString Id() const = 0;
};
using TVoiceToken = std::shared_ptr<IVoiceToken>;

// (sender, stream number, stream position)
using TStreamEvent = std::function<void(const void *, int, const QVariant &)>;

constexpr std::uint32_t SpfAsync = 0x1;
constexpr std::uint32_t SpfPurge = 0x2;

// The classic automation voice object: voices as a collection, events of its own.
class IAutomationVoice
{
public:
    virtual ~IAutomationVoice() = default;
    virtual std::vector<TVoiceToken> GetVoices() = 0;
    virtual QString Description(const TVoiceToken &token, int locale) = 0;
    virtual TVoiceToken Voice() = 0; // may be none
    virtual void SetVoice(const TVoiceToken &token) = 0;
    virtual int Rate() = 0;
    virtual void SetRate(int rate) = 0;
    virtual int Volume() = 0;
    virtual void SetVolume(int volume) = 0;
    virtual int Speak(const QString &text, std::uint32_t flags) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Start-stream and end-stream events, delivered on the user-interface thread with the
    // voice object as sender.
    virtual void SetOnStartStream(TStreamEvent handler) = 0;
    virtual void SetOnEndStream(TStreamEvent handler) = 0;
    virtual TStreamEvent OnStartStream() const = 0;
    virtual TStreamEvent OnEndStream() const = 0;
    // Language of a voice ("de", "de-AT", ...); empty when unknown. Puts the learner's voices first.
    virtual QString Language(const TVoiceToken &) { return {}; }
    // The description an earlier version gave this voice (empty when the same), so a stored
    // choice keeps finding it.
    virtual QString FormerDescription(const TVoiceToken &) { return {}; }
    // Whether the voice list is complete; a service may take seconds to list its voices.
    virtual bool VoicesListed() { return true; }
    // Calls done on the user-interface thread once the list is complete (at once when it is).
    // Dropped when the voice object goes first.
    virtual void WhenVoicesListed(std::function<void()> done) { done(); }
};

// The native voice object: tokens by category, a speak-complete event.
class INativeVoice
{
public:
    virtual ~INativeVoice() = default;
    virtual TVoiceToken Voice() = 0; // may be none
    virtual void SetVoice(const TVoiceToken &token) = 0;
    // The tokens of the current voice's category; entries may be none. Empty without a category.
    virtual std::vector<TVoiceToken> CategoryTokens(const TVoiceToken &token) = 0;
    // A token's string value by name ("" = its description); none when the call fails.
    virtual std::optional<QString> StringValue(const TVoiceToken &token, const QString &name) = 0;
    virtual int Rate() = 0;
    virtual void SetRate(int rate) = 0;
    virtual std::uint16_t Volume() = 0;
    virtual void SetVolume(std::uint16_t volume) = 0;
    // Returns the stream number; without SpfAsync it returns after speaking.
    virtual int Speak(const QString &text, std::uint32_t flags) = 0;
    // Manual-reset event, set while nothing is queued or spoken; none when unsupported.
    virtual TWaitEventPtr SpeakCompleteEvent() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // As for the automation voice object.
    virtual QString Language(const TVoiceToken &) { return {}; }
    virtual QString FormerDescription(const TVoiceToken &) { return {}; }
    virtual bool VoicesListed() { return true; }
    virtual void WhenVoicesListed(std::function<void()> done) { done(); }
};

// Creates the voice objects on first use of a binding; throws when the service is missing.
using TAutomationVoiceFactory = std::function<std::unique_ptr<IAutomationVoice>()>;
using TNativeVoiceFactory = std::function<std::unique_ptr<INativeVoice>()>;
