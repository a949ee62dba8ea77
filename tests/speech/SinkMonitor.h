#pragma once
// Records a null sink's monitor (by default the shared "nullsink.monitor") on its own thread, so
// tests and benchmarks can prove that a sound really reached the sound server, and when.
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

class TSinkMonitor
{
public:
    using TClock = std::chrono::steady_clock;
    static constexpr int Rate = 48000;
    static constexpr int ChunkFrames = 48; // 1 ms

    explicit TSinkMonitor(const char *source = "nullsink.monitor")
    {
        pa_sample_spec format{PA_SAMPLE_S16LE, Rate, 1};
        pa_buffer_attr attr{std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1),
                            ChunkFrames * 2};
        FStream = pa_simple_new(nullptr, "Tastwerk-Test", PA_STREAM_RECORD, source, "Monitor", &format, nullptr, &attr,
                                nullptr);
        if (FStream)
            FThread = std::thread([this] { Run(); });
    }
    ~TSinkMonitor()
    {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
        if (FStream)
            pa_simple_free(FStream);
    }
    bool Ok() const { return FStream != nullptr; }

    // Time at which the first chunk louder than threshold arrived after since, if any.
    bool FirstLoud(TClock::time_point since, int threshold, TClock::time_point &at) const
    {
        std::lock_guard g(FLock);
        for (const auto &c : FChunks)
            if (c.At >= since && c.Peak > threshold) {
                at = c.At;
                return true;
            }
        return false;
    }
    // Waits until the sink has stayed below threshold for quietMs: speech another test left
    // queued at the shared speech service may still be playing. False after maxMs.
    bool WaitQuiet(int threshold, int quietMs = 500, int maxMs = 15000) const
    {
        const auto begin = TClock::now();
        while (TClock::now() - begin < std::chrono::milliseconds(maxMs)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
            if (PeakSince(TClock::now() - std::chrono::milliseconds(quietMs)) < threshold)
                return true;
        }
        return false;
    }

    int PeakSince(TClock::time_point since) const
    {
        std::lock_guard g(FLock);
        int peak = 0;
        for (const auto &c : FChunks)
            if (c.At >= since && c.Peak > peak)
                peak = c.Peak;
        return peak;
    }
    // Loud stretches (separated by at least gapMs of quiet) since a point in time.
    int Bursts(TClock::time_point since, int threshold, int gapMs) const
    {
        std::lock_guard g(FLock);
        int bursts = 0;
        auto last = TClock::time_point::min();
        for (const auto &c : FChunks)
            if (c.At >= since && c.Peak > threshold) {
                if (last == TClock::time_point::min() || c.At - last > std::chrono::milliseconds(gapMs))
                    ++bursts;
                last = c.At;
            }
        return bursts;
    }

private:
    struct TChunk
    {
        TClock::time_point At;
        int Peak;
    };
    void Run()
    {
        std::int16_t buf[ChunkFrames];
        while (!FStop) {
            if (pa_simple_read(FStream, buf, sizeof buf, nullptr) < 0)
                return;
            int peak = 0;
            for (std::int16_t s : buf)
                peak = std::max(peak, std::abs(int(s)));
            std::lock_guard g(FLock);
            FChunks.push_back({TClock::now(), peak});
        }
    }

    pa_simple *FStream = nullptr;
    std::atomic<bool> FStop{false};
    std::thread FThread;
    mutable std::mutex FLock;
    std::vector<TChunk> FChunks;
};
