/*
 * Callers put sounds into channel slots under FLock, and the audio thread in Run adds them up in
 * short chunks and writes these to the server. A sound whose samples are all written leaves its
 * slot for FPending, where it stays until the time it should have been heard; then its done
 * handler runs on the audio thread. FWake wakes that thread, FProgress wakes callers waiting for a
 * sound or a connection. The blocking server calls that open and feed the stream run without
 * FLock, so a slow server does not block callers.
 */
#include "AudioMixer.h"

#include "LogCategories.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>

namespace kwaudio {

namespace {
// Short chunks let a newly started or stopped channel take effect with the next write.
constexpr int ChunkFrames = MixRate / 200;              // 5 ms per write
constexpr std::uint32_t TargetBytes = MixRate / 50 * 2; // 20 ms of buffer
constexpr auto RetryAfter = std::chrono::seconds(3);
} // namespace

TAudioMixer &TAudioMixer::Instance()
{
    // Allocated and not deleted, as the destructor is deleted; a plain static object would not
    // compile.
    static TAudioMixer *mixer = new TAudioMixer;
    return *mixer;
}

TAudioMixer::TAudioMixer()
{
    FThread = std::thread([this] { Run(); });
}

bool TAudioMixer::Connect()
{
    pa_sample_spec format{PA_SAMPLE_S16LE, MixRate, 1};
    pa_buffer_attr attr;
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = TargetBytes;
    // Two frames of two bytes each.
    attr.prebuf = 2 * 2; // start as soon as anything arrives, also after running dry
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    int error = 0;
    pa_simple *s =
        pa_simple_new(nullptr, "Tastwerk", PA_STREAM_PLAYBACK, nullptr, "Klänge", &format, nullptr, &attr, &error);
    if (s) {
        // The first samples of a new stream are heard only after about a second on some
        // servers; let them be silence.
        const std::vector<std::int16_t> warmUp(MixRate / 50);
        if (pa_simple_write(s, warmUp.data(), warmUp.size() * 2, &error) != 0) {
            pa_simple_free(s);
            s = nullptr;
        }
    }
    if (s)
        qCDebug(lcAudio) << "sound server connected";
    else
        qCDebug(lcAudio) << "no sound server:" << pa_strerror(error) << "- silent, retry later";
    // Locked only to publish the result; the connection attempt above may take long, and Play must
    // stay callable meanwhile.
    std::lock_guard g(FLock);
    FStream = s;
    FState = s ? stConnected : stFailed;
    FFailedAt = TClock::now();
    FProgress.notify_all();
    return s != nullptr;
}

bool TAudioMixer::RetryDue()
{
    // Needs FLock. Example: after a failure at 0 s, a Play at 2 s returns 0, while one at 4 s
    // starts a new attempt and is queued for it. FRetry keeps further calls from asking again.
    if (FState == stFailed && !FRetry && TClock::now() - FFailedAt > RetryAfter) {
        FRetry = true;
        FState = stConnecting;
        FWake.notify_all();
    }
    return FState != stFailed; // while connecting, sounds wait in their channels
}

void TAudioMixer::Finish(TVoice &v, TClock::time_point at)
{
    if (v.Id == 0)
        return;
    // Frees the slot at once but keeps the id alive in FPending, so IsPlaying stays true until the
    // audio thread has dealt with the entry. The handler is not called here, because FLock is
    // held.
    FPending.push_back({v.Id, at, std::move(v.OnDone)});
    v = TVoice{};
    FWake.notify_all();
}

std::uint64_t TAudioMixer::Start(TChannel ch, TVoice v)
{
    if (!RetryDue())
        return 0;
    // The sound being replaced is over now; its handler still runs, later, on the audio thread. An
    // idle slot has id 0 and is passed over.
    Finish(FVoices[ch], TClock::now());
    v.Id = FNextId++;
    FVoices[ch] = std::move(v);
    FWake.notify_all();
    return FVoices[ch].Id;
}

std::uint64_t TAudioMixer::Play(TChannel ch, std::shared_ptr<const TPcm> pcm, TDone onDone)
{
    std::lock_guard g(FLock);
    TVoice v;
    v.Fixed = std::move(pcm);
    v.OnDone = std::move(onDone);
    return Start(ch, std::move(v));
}

std::uint64_t TAudioMixer::BeginStream(TChannel ch, TDone onDone)
{
    std::lock_guard g(FLock);
    TVoice v;
    v.Open = true;
    v.OnDone = std::move(onDone);
    return Start(ch, std::move(v));
}

void TAudioMixer::Append(std::uint64_t id, const std::int16_t *samples, std::size_t count)
{
    std::lock_guard g(FLock);
    // Samples for a stream that was ended, replaced or stopped match no open slot and are dropped.
    for (TVoice &v : FVoices)
        if (v.Id == id && v.Open) {
            v.Streamed.insert(v.Streamed.end(), samples, samples + count);
            FWake.notify_all();
        }
}

void TAudioMixer::EndStream(std::uint64_t id)
{
    std::lock_guard g(FLock);
    for (TVoice &v : FVoices)
        if (v.Id == id) {
            v.Open = false;
            FWake.notify_all();
        }
}

bool TAudioMixer::Extend(std::uint64_t id)
{
    std::lock_guard g(FLock);
    // Finds the stream only while it holds its slot. Once moved to FPending it cannot be reopened,
    // and the caller has to begin a new one.
    for (TVoice &v : FVoices)
        if (v.Id == id && !v.Fixed) {
            v.Open = true;
            return true;
        }
    return false;
}

void TAudioMixer::Stop(TChannel ch)
{
    std::lock_guard g(FLock);
    Finish(FVoices[ch], TClock::now());
    FWake.notify_all();
}

bool TAudioMixer::Active(std::uint64_t id) const
{
    if (FState != stConnected)
        return false; // nothing is heard while the server does not answer
    for (const TVoice &v : FVoices)
        if (v.Id == id)
            return true;
    for (const TPending &p : FPending)
        if (p.Id == id)
            return true;
    return false;
}

bool TAudioMixer::IsPlaying(std::uint64_t id) const
{
    // Idle slots carry id 0, so Active(0) would find one and report a sound.
    if (id == 0)
        return false;
    std::lock_guard g(FLock);
    return Active(id);
}

void TAudioMixer::WaitDone(std::uint64_t id, int maxMs)
{
    if (id == 0)
        return;
    std::unique_lock g(FLock);
    // Active is also false while connecting or failed, so the wait then ends at once.
    FProgress.wait_for(g, std::chrono::milliseconds(maxMs), [&] { return !Active(id); });
}

bool TAudioMixer::WaitConnected(int maxMs)
{
    std::unique_lock g(FLock);
    FProgress.wait_for(g, std::chrono::milliseconds(maxMs), [&] { return FState != stConnecting; });
    return FState == stConnected;
}

bool TAudioMixer::Connected() const
{
    std::lock_guard g(FLock);
    return FState == stConnected;
}

void TAudioMixer::Run()
{
    std::vector<std::int16_t> chunk(ChunkFrames);
    std::vector<int> sum(ChunkFrames);
    for (;;) {
        if (!Connected()) {
            Connect();
            std::unique_lock g(FLock);
            if (FState == stFailed) {
                // Nothing can be heard: whatever was started is over at once.
                std::vector<TDone> over;
                // Handlers are collected first and called after unlocking, since they may take
                // locks of their own: SpeechHeard takes the engine lock, which other threads hold
                // while calling the mixer.
                for (TVoice &v : FVoices)
                    if (v.Id && v.OnDone)
                        over.push_back(std::move(v.OnDone));
                for (TVoice &v : FVoices)
                    v = TVoice{};
                for (TPending &p : FPending)
                    if (p.OnDone)
                        over.push_back(std::move(p.OnDone));
                FPending.clear();
                FProgress.notify_all();
                g.unlock();
                for (TDone &d : over)
                    d();
                g.lock();
                FRetry = false;
                // Only RetryDue sets FRetry, so the thread sleeps here until a new sound is
                // started late enough after the failure.
                FWake.wait(g, [&] { return FRetry; });
                continue;
            }
        }

        std::vector<TDone> due;
        std::size_t frames = 0;
        {
            std::unique_lock g(FLock);
            for (;;) {
                const auto now = TClock::now();
                auto next = TClock::time_point::max();
                bool heard = false;
                for (auto it = FPending.begin(); it != FPending.end();) {
                    if (it->At <= now) {
                        if (it->OnDone)
                            due.push_back(std::move(it->OnDone));
                        it = FPending.erase(it);
                        heard = true;
                    } else {
                        next = std::min(next, it->At);
                        ++it;
                    }
                }
                // Waiters are told about every sound heard, also about one without a done handler.
                if (heard)
                    FProgress.notify_all();
                bool haveData = false;
                for (const TVoice &v : FVoices)
                    haveData = haveData || (v.Id && v.Pos < v.Size());
                // Due handlers end the wait even without samples; frames then stays 0 and nothing
                // is written.
                if (haveData || !due.empty())
                    break;
                // No entry is waiting for its time, so only a notification can bring work. Every
                // wake-up repeats the whole check, which makes spurious ones harmless.
                if (next == TClock::time_point::max())
                    FWake.wait(g);
                else
                    FWake.wait_until(g, next);
            }
            std::fill(sum.begin(), sum.end(), 0);
            for (TVoice &v : FVoices) {
                if (!v.Id)
                    continue;
                // A slot with fewer samples left adds silence for the rest: with 3 and 5 left, 5
                // frames are written.
                const std::size_t n = std::min<std::size_t>(ChunkFrames, v.Size() - v.Pos);
                const std::int16_t *src = v.Data() + v.Pos;
                for (std::size_t i = 0; i < n; ++i)
                    sum[i] += src[i];
                v.Pos += n;
                frames = std::max(frames, n);
            }
            // Summed as int and limited only here: 30000 + 10000 becomes 32767 instead of wrapping
            // to a negative sample.
            for (std::size_t i = 0; i < frames; ++i)
                chunk[i] = std::int16_t(std::clamp(sum[i], -32768, 32767));
        }
        for (TDone &d : due)
            d();
        if (frames == 0)
            continue;

        int error = 0;
        auto *s = static_cast<pa_simple *>(FStream);
        // Blocks while the server's buffer is full, which paces this loop.
        const bool ok = pa_simple_write(s, chunk.data(), frames * 2, &error) == 0;
        const pa_usec_t latency = ok ? pa_simple_get_latency(s, &error) : 0;
        std::lock_guard g(FLock);
        // What was just written is heard only after the buffered sound before it: with 20 ms
        // latency, a sound written at 100 ms is over at 120 ms.
        const auto heardAt = TClock::now() + std::chrono::microseconds(latency);
        // An open stream that has run dry keeps its slot, because more samples may follow.
        for (TVoice &v : FVoices)
            if (v.Id && !v.Open && v.Pos >= v.Size())
                Finish(v, heardAt);
        if (!ok) {
            qCDebug(lcAudio) << "sound server write failed:" << pa_strerror(error) << "- reconnecting";
            pa_simple_free(s);
            FStream = nullptr;
            // Sounds with samples left keep their slots, so if the reconnect at the top of the
            // loop succeeds they go on from Pos.
            FState = stFailed;
            FFailedAt = TClock::now();
            FProgress.notify_all();
        }
    }
}

} // namespace kwaudio
