#pragma once
// The process's one sound output: a PulseAudio stream fed by a dedicated thread that mixes
// channels (sounds, audio texts, speech, beeps). Opening the stream happens on that thread;
// without a server every sound is silently dropped and nothing waits.
#include "PcmDecode.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kwaudio {

enum TChannel { chSound, chText, chSpeech, chBeep, chCount };

class TAudioMixer
{
public:
    using TDone = std::function<void()>; // called on the audio thread, without the lock held

    static TAudioMixer &Instance();

    // Starts a complete buffer on a channel, replacing what plays there. 0 when there is no
    // output (then onDone is not called).
    std::uint64_t Play(TChannel ch, std::shared_ptr<const TPcm> pcm, TDone onDone = {});
    // A buffer fed piece by piece (speech, audio texts being decoded).
    std::uint64_t BeginStream(TChannel ch, TDone onDone = {});
    void Append(std::uint64_t id, const std::int16_t *samples, std::size_t count);
    void EndStream(std::uint64_t id);
    // Opens an ended stream again while it is still playing; false when it is over.
    bool Extend(std::uint64_t id);
    // Silences a channel at once (its done handler still runs).
    void Stop(TChannel ch);
    // True until the last sample of id has been heard.
    bool IsPlaying(std::uint64_t id) const;
    // Waits until id has been heard, at most maxMs. Returns at once without output.
    void WaitDone(std::uint64_t id, int maxMs);
    // Waits up to maxMs for the connection attempt to finish; true when connected.
    bool WaitConnected(int maxMs);
    bool Connected() const;

private:
    TAudioMixer();
    ~TAudioMixer() = delete; // lives until the process ends: a frozen server must not hang exit

    enum TState { stConnecting, stConnected, stFailed };
    using TClock = std::chrono::steady_clock;

    struct TVoice
    {
        std::uint64_t Id = 0;
        std::shared_ptr<const TPcm> Fixed; // complete buffer, or
        TPcm Streamed;                     // a stream's samples so far
        bool Open = false;                 // stream still receiving
        std::size_t Pos = 0;
        TDone OnDone;

        std::size_t Size() const { return Fixed ? Fixed->size() : Streamed.size(); }
        const std::int16_t *Data() const { return Fixed ? Fixed->data() : Streamed.data(); }
    };
    struct TPending
    {
        std::uint64_t Id;
        TClock::time_point At;
        TDone OnDone;
    };

    void Run();
    bool Connect();
    void Finish(TVoice &v, TClock::time_point at);
    bool Active(std::uint64_t id) const; // FLock held: playing or waiting to start
    bool RetryDue();
    std::uint64_t Start(TChannel ch, TVoice v);

    mutable std::mutex FLock;
    std::condition_variable FWake;
    mutable std::condition_variable FProgress;
    TState FState = stConnecting;
    TClock::time_point FFailedAt;
    bool FRetry = false;
    std::uint64_t FNextId = 1;
    TVoice FVoices[chCount];
    std::vector<TPending> FPending;
    void *FStream = nullptr; // pa_simple
    std::thread FThread;
};

} // namespace kwaudio
