#include "EspeakVoice.h"

#include "AudioMixer.h"

#include <espeak-ng/speak_lib.h>

#include <QObject>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace kwaudio;

namespace {

struct TEspeakToken : IVoiceToken
{
    QString Name, Identifier, Language;
    QString Id() const override { return Identifier; }
};

// espeak-ng is one synthesiser per process: its state lives here, shared by all voice objects.
// The synthesis callback runs on espeak's thread.
struct TEngine
{
    std::mutex Lock;
    int SampleRate = 0;
    std::uint64_t Stream = 0; // mixer stream of the speech being heard
    int Pending = 0;          // messages queued and not yet synthesised
    int Generation = 0;       // advanced by every purge
    TWaitEventPtr Complete;   // of the voice object that spoke last
    std::unique_ptr<TResampler> Resampler;
    std::vector<TVoiceToken> Voices;
    std::condition_variable Initialised;        // SampleRate: 0 while initialising, -1 failed
    std::vector<std::function<void()>> Waiting; // told once initialising is over; thread-safe
};

TEngine &Engine()
{
    static TEngine *engine = new TEngine; // espeak's thread may run during static destruction
    return *engine;
}

void SpeechHeard(int generation)
{
    TEngine &e = Engine();
    std::lock_guard g(e.Lock);
    if (generation == e.Generation && e.Pending == 0 && e.Complete)
        e.Complete->Set();
}

int OnSynth(short *wav, int count, espeak_EVENT *events)
{
    TEngine &e = Engine();
    std::lock_guard g(e.Lock);
    TAudioMixer &mixer = TAudioMixer::Instance();
    if (wav && count > 0 && e.Stream && e.Resampler) {
        TPcm out;
        e.Resampler->Push(wav, std::size_t(count), out);
        mixer.Append(e.Stream, out.data(), out.size());
    }
    for (espeak_EVENT *ev = events; ev && ev->type != espeakEVENT_LIST_TERMINATED; ++ev) {
        if (ev->type != espeakEVENT_MSG_TERMINATED)
            continue;
        if (reinterpret_cast<std::intptr_t>(ev->user_data) != e.Generation)
            continue; // a purged message
        if (--e.Pending == 0 && e.Stream)
            mixer.EndStream(e.Stream);
    }
    return 0;
}

// espeak-ng opens its own (unused) audio connection while initialising, which blocks for half
// a minute on a frozen sound server: initialise on a thread of its own.
void Initialise()
{
    TEngine &e = Engine();
    const int rate = espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, 100, nullptr, 0);
    std::vector<TVoiceToken> voices;
    if (rate > 0) {
        espeak_SetSynthCallback(OnSynth);
        for (const espeak_VOICE **v = espeak_ListVoices(nullptr); v && *v; ++v) {
            const QString id = QString::fromUtf8((*v)->identifier);
            if (id.startsWith(QLatin1String("mb/")))
                continue; // MBROLA voices need voice data that is rarely installed
            auto t = std::make_shared<TEspeakToken>();
            t->Name = QString::fromUtf8((*v)->name);
            t->Identifier = id;
            t->Language = QString::fromUtf8((*v)->languages + 1); // after the priority byte
            voices.push_back(std::move(t));
        }
    }
    std::vector<std::function<void()>> waiting;
    {
        std::lock_guard g(e.Lock);
        e.Voices = std::move(voices);
        e.SampleRate = rate > 0 ? rate : -1;
        e.Initialised.notify_all();
        waiting.swap(e.Waiting);
    }
    for (auto &w : waiting)
        w();
}

TVoiceToken DefaultVoice(const TEngine &e)
{
    for (const TVoiceToken &t : e.Voices)
        if (t->Id() == QLatin1String("gmw/de"))
            return t;
    return e.Voices.empty() ? nullptr : e.Voices.front();
}

} // namespace

void TEspeakVoice::PrepareEngine()
{
    static std::once_flag once;
    std::call_once(once, [] { std::thread(Initialise).detach(); });
}

struct TEspeakVoice::TTarget
{
    std::mutex Lock;
    QObject *Object = nullptr; // cleared when the voice object goes
    std::unique_ptr<QObject> Owned = std::make_unique<QObject>();
};

TEspeakVoice::TEspeakVoice() : FTarget(std::make_shared<TTarget>())
{
    PrepareEngine();
    FTarget->Object = FTarget->Owned.get();
    TEngine &e = Engine();
    {
        std::lock_guard g(e.Lock);
        if (e.SampleRate < 0)
            throw TSpeechError("espeak-ng not available");
        FVoice = DefaultVoice(e); // none while initialising
    }
    // No waiting for the sound output here: the window creates this while it starts, and the
    // output has long connected when the first line is spoken.
}

TVoiceToken TEspeakVoice::Voice()
{
    if (!FVoice) {
        TEngine &e = Engine();
        std::lock_guard g(e.Lock);
        FVoice = DefaultVoice(e);
    }
    return FVoice;
}

bool TEspeakVoice::VoicesListed()
{
    TEngine &e = Engine();
    std::lock_guard g(e.Lock);
    return e.SampleRate != 0;
}

void TEspeakVoice::WhenVoicesListed(std::function<void()> done)
{
    TEngine &e = Engine();
    std::unique_lock g(e.Lock);
    if (e.SampleRate != 0) {
        g.unlock();
        done();
        return;
    }
    e.Waiting.push_back([target = std::weak_ptr<TTarget>(FTarget), done = std::move(done)] {
        if (auto t = target.lock()) {
            std::lock_guard tg(t->Lock);
            if (t->Object)
                QMetaObject::invokeMethod(t->Object, done, Qt::QueuedConnection);
        }
    });
}

QString TEspeakVoice::Language(const TVoiceToken &token)
{
    return token ? static_cast<const TEspeakToken &>(*token).Language : QString();
}

QString TEspeakVoice::FormerDescription(const TVoiceToken &token)
{
    if (!token)
        return {};
    const auto &t = static_cast<const TEspeakToken &>(*token);
    return QStringLiteral("%1 (%2)").arg(t.Name, t.Language);
}

TEspeakVoice::~TEspeakVoice()
{
    {
        std::lock_guard g(FTarget->Lock);
        FTarget->Object = nullptr;
        FTarget->Owned.reset(); // here, on its own thread; what was queued to it is dropped
    }
    TEngine &e = Engine();
    std::lock_guard g(e.Lock);
    if (e.Complete == FComplete)
        e.Complete = nullptr;
}

void TEspeakVoice::SetVoice(const TVoiceToken &token)
{
    if (token)
        FVoice = token;
}

std::vector<TVoiceToken> TEspeakVoice::CategoryTokens(const TVoiceToken &)
{
    TEngine &e = Engine();
    std::lock_guard g(e.Lock);
    return e.Voices;
}

std::optional<QString> TEspeakVoice::StringValue(const TVoiceToken &token, const QString &name)
{
    if (!token || !name.isEmpty())
        return std::nullopt;
    const auto &t = static_cast<const TEspeakToken &>(*token);
    return QStringLiteral("%1 (%2, espeak-ng)").arg(t.Name, t.Language);
}

int TEspeakVoice::Speak(const QString &text, std::uint32_t flags)
{
    TEngine &e = Engine();
    TAudioMixer &mixer = TAudioMixer::Instance();
    if (flags & SpfPurge) {
        espeak_Cancel(); // returns after synthesis stopped
        std::lock_guard g(e.Lock);
        ++e.Generation;
        e.Pending = 0;
        e.Stream = 0;
        mixer.Stop(chSpeech);
        if (e.Complete)
            e.Complete->Set();
    }
    if (text.isEmpty())
        return 0;

    unsigned int id = 0;
    int generation = 0;
    {
        std::lock_guard g(e.Lock);
        if (!FVoice)
            FVoice = DefaultVoice(e);
        if (e.SampleRate <= 0 || !FVoice)
            throw TSpeechError("espeak-ng not ready");
        if (e.Complete && e.Complete != FComplete)
            e.Complete->Set(); // another voice object's speech is now ours to finish
        e.Complete = FComplete;
        FComplete->Reset();
        if (!mixer.Connected()) { // no sound output: nothing would be heard
            FComplete->Set();
            return 0;
        }
        if (!(e.Stream && mixer.Extend(e.Stream))) {
            const int generation = e.Generation;
            e.Stream = mixer.BeginStream(chSpeech, [generation] { SpeechHeard(generation); });
            e.Resampler = std::make_unique<TResampler>(e.SampleRate);
            if (!e.Stream) { // no sound output: nothing will be heard
                FComplete->Set();
                return 0;
            }
        }
        ++e.Pending;
        generation = e.Generation;
        const auto &t = static_cast<const TEspeakToken &>(*FVoice);
        espeak_SetVoiceByName(t.Name.toUtf8().constData());
        const int rate = int(std::lround(espeakRATE_NORMAL * std::pow(3.0, FRate / 10.0)));
        espeak_SetParameter(espeakRATE, qBound(espeakRATE_MINIMUM, rate, espeakRATE_MAXIMUM), 0);
        espeak_SetParameter(espeakVOLUME, qBound(0, int(FVolume), 200), 0);
    }
    const QByteArray utf8 = text.toUtf8();
    const espeak_ERROR rc = espeak_Synth(utf8.constData(), std::size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                         espeakCHARS_UTF8, &id, reinterpret_cast<void *>(std::intptr_t(generation)));
    if (rc != EE_OK) {
        std::lock_guard g(e.Lock);
        if (--e.Pending == 0 && e.Stream)
            mixer.EndStream(e.Stream);
        throw TSpeechError("synthesis refused");
    }
    if (!(flags & SpfAsync))
        FComplete->Wait(120000);
    return int(id);
}
