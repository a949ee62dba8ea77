// Latency of our sound output against the running sound server (run it under
// scripts/with-services.sh): Ton(sTyping) to the first non-silent sample on the null sink's
// monitor, 200 clicks at typing speed; and Speak to the first sound for both voice bindings.
#include "../tests/speech/SinkMonitor.h"

#include "AudioMixer.h"
#include "BenchSupport.h"
#include "FakeSound.h"
#include "KwSound.h"
#include "LinuxSpeechPlatform.h"
#include "PcmDecode.h"
#include "Sapi5_1.h"
#include "Sapi5_4.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <numeric>

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;
// The level handed to FirstLoud, the same for clicks and speech so that their latencies can be
// compared.
constexpr int Loud = 1000;

// Keeps the fraction of a millisecond, which a cast to whole milliseconds would cut off.
double Ms(TClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes the latencies by value, so sorting leaves the caller's list in its order. The total is the
// number of attempts; those without a latency appear as lost. If nothing was heard, only heard and
// lost are reported.
void Report(benchmark::State &state, std::vector<double> v, int total)
{
    std::sort(v.begin(), v.end());
    if (!v.empty()) {
        state.counters["median_ms"] = v[v.size() / 2];
        // With 200 values this is index 198, the second largest; with 20 it is index 19, the same
        // value as max_ms.
        state.counters["p99_ms"] = v[std::min(v.size() - 1, v.size() * 99 / 100)];
        state.counters["max_ms"] = v.back();
    }
    state.counters["heard"] = double(v.size());
    state.counters["lost"] = double(total - int(v.size()));
}

// Call this first and return at once on false, since the benchmark is then already marked as
// skipped. Without PULSE_SERVER the mixer is not even created here.
bool Ready(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") || !kwaudio::TAudioMixer::Instance().WaitConnected(3000)) {
        state.SkipWithError("no sound server (run under scripts/with-services.sh)");
        return false;
    }
    return true;
}

// Waits while still serving this thread's timers and queued calls, which a plain sleep would hold
// up. The short sleep keeps the loop from using a whole processor core.
void Pump(std::chrono::milliseconds d)
{
    const auto end = TClock::now() + d;
    while (TClock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(1ms);
    }
}

void BM_TypingClickToSink(benchmark::State &state)
{
    if (!Ready(state))
        return;
    TSinkMonitor monitor;
    TFakeKeyState keys;
    auto player = NewLinuxMediaPlayer();
    TKwSound sound(LinuxSoundOutput(), *player, keys, QCoreApplication::applicationDirPath() + "/../bin/Sounds");
    TEinstellungen e;
    EinstellungenVorgaben(e);
    e.SoundsWiedergebenS = true;
    e.SoundsArr.fill(true);
    sound.SetEinstellungen(&e);
    sound.Ton(sTyping, false); // warm up
    // Lets the warm-up click die away before the first measured one, so that its sound is not
    // taken for that click.
    std::this_thread::sleep_for(300ms);
    const int clicks = int(state.range(0));
    std::vector<double> latencies;
    for (auto _ : state) {
        for (int i = 0; i < clicks; ++i) {
            // Taken before the call, so the time spent inside Ton counts as latency.
            const auto t0 = TClock::now();
            sound.Ton(sTyping, false);
            std::this_thread::sleep_for(100ms); // 10 clicks per second
            TClock::time_point at;
            if (monitor.FirstLoud(t0, Loud, at))
                latencies.push_back(Ms(at - t0));
        }
        // Manual timing needs a value for each pass. This is only the nominal length, 20 s for 200
        // clicks; the result is in the counters.
        state.SetIterationTime(clicks * 0.1);
    }
    Report(state, latencies, clicks);
}
// Exactly one pass: a second would add its latencies to the same list while the total stayed at
// 200, and lost would turn negative.
BENCHMARK(BM_TypingClickToSink)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One second is MixRate samples. A sound that cannot be decoded counts as 0 ms, which makes
// over_ms larger by its real length.
double LengthMs(const QByteArray &wav)
{
    const auto pcm = kwaudio::DecodeWav(wav);
    return pcm ? double(pcm->size()) * 1000.0 / kwaudio::MixRate : 0.0;
}

// Enter on a right line up to the next line's speech request, as the run does it: "Richtig" and
// the new line's click, each waited for, then the 400 ms speaking timer. over_ms is the median
// beyond the two sounds' lengths and the timer.
void BM_EnterToSpeechRequest(benchmark::State &state)
{
    if (!Ready(state))
        return;
    TFakeKeyState keys;
    auto player = NewLinuxMediaPlayer();
    TKwSound sound(LinuxSoundOutput(), *player, keys, QCoreApplication::applicationDirPath() + "/../bin/Sounds");
    TEinstellungen e;
    EinstellungenVorgaben(e);
    e.SoundsWiedergebenS = true;
    e.SoundsArr.fill(true);
    sound.SetEinstellungen(&e);
    sound.Ton(sClick, true); // warm up
    const double sounds = LengthMs(sound.Stream(sRichtig)) + LengthMs(sound.Stream(sClick));
    QTimer sprechen;
    sprechen.setSingleShot(true);
    sprechen.setInterval(400);
    bool faellig = false;
    QObject::connect(&sprechen, &QTimer::timeout, [&faellig] { faellig = true; });
    const int lines = int(state.range(0));
    std::vector<double> v;
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i) {
            // A pause between lines, outside the measured time, in which leftover events are
            // handled.
            Pump(100ms);
            const auto t0 = TClock::now();
            sound.Ton(sRichtig, true);
            sound.Ton(sClick, true);
            // Must be cleared before the timer starts, or from the second line on the loop below
            // would end at once.
            faellig = false;
            sprechen.start();
            // Sleeps until an event arrives, so the timer itself wakes it and no polling interval
            // is added to the time.
            while (!faellig)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            v.push_back(Ms(TClock::now() - t0));
        }
        state.SetIterationTime(std::accumulate(v.begin(), v.end(), 0.0) / 1000.0);
    }
    Report(state, v, lines);
    // Report sorted only its own copy, and the median below needs sorted values.
    std::sort(v.begin(), v.end());
    state.counters["sounds_ms"] = sounds;
    // For example, a median of 1450 ms with sounds of 1000 ms leaves 50 ms.
    state.counters["over_ms"] = v[v.size() / 2] - sounds - 400.0;
}
BENCHMARK(BM_EnterToSpeechRequest)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Shared by both voice bindings, which need only the same Speak call. The caller warms the voice
// up first; the monitor is created after that.
template <typename TBinding>
void SpeakToSink(benchmark::State &state, TBinding &voice)
{
    TSinkMonitor monitor;
    const int utterances = int(state.range(0));
    std::vector<double> latencies;
    for (auto _ : state) {
        for (int i = 0; i < utterances; ++i) {
            const auto t0 = TClock::now();
            // Asynchronous, so that the call returns and Pump can serve events while the voice
            // speaks; purging drops whatever is left of the previous utterance.
            voice.Speak(QStringLiteral("Hallo"), SpfAsync | SpfPurge);
            Pump(1200ms);
            TClock::time_point at;
            if (monitor.FirstLoud(t0, Loud, at))
                latencies.push_back(Ms(at - t0));
        }
        state.SetIterationTime(utterances * 1.2);
    }
    Report(state, latencies, utterances);
}

void BM_SpeakToSink_Espeak(benchmark::State &state)
{
    if (!Ready(state))
        return;
    TSapi5_4 voice(LinuxSpeechPlatform().NativeVoice);
    // Gives up after 300 rounds of 100 ms, about 30 s, and then measures anyway.
    for (int i = 0; i < 300 && !voice.VoicesListed(); ++i) // espeak-ng initialises in the background
        Pump(100ms);
    voice.Speak(QStringLiteral("a"), 0); // warm up: first synthesis
    SpeakToSink(state, voice);
}
BENCHMARK(BM_SpeakToSink_Espeak)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SpeakToSink_SpeechDispatcher(benchmark::State &state)
{
    if (!Ready(state))
        return;
    // Checked apart from Ready, because the sound server can run without speech-dispatcher.
    if (qEnvironmentVariableIsEmpty("SPEECHD_ADDRESS")) {
        state.SkipWithError("no speech-dispatcher");
        return;
    }
    TSapi5_1 voice(LinuxSpeechPlatform().AutomationVoice);
    voice.Speak(QStringLiteral("a"), 0);
    SpeakToSink(state, voice);
}
BENCHMARK(BM_SpeakToSink_SpeechDispatcher)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// The timers, Pump and applicationDirPath above rely on the Qt application object created here.
int main(int argc, char **argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
