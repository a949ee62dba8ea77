#pragma once
// Decoding sounds into the mixer's format: mono, signed 16 bit, 48 kHz.
#include <QByteArray>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kwaudio {

constexpr int MixRate = 48000;
using TPcm = std::vector<std::int16_t>;

// A RIFF/WAVE image with PCM (8, 16, 24, 32 bit) or float samples; none when it is no WAV.
// An image without samples decodes to an empty buffer.
std::optional<TPcm> DecodeWav(const QByteArray &image);

// Linear resampling of a continuous mono stream to MixRate, chunk by chunk.
class TResampler
{
public:
    explicit TResampler(int rateIn) : FStep(double(rateIn) / MixRate) {}
    void Push(const std::int16_t *samples, std::size_t count, TPcm &out);

private:
    double FStep;
    double FPos = 0.0; // position of the next output sample, relative to FLast
    std::int16_t FLast = 0;
    bool FHaveLast = false;
};

// Mixes interleaved frames of any channel count down to mono.
void DownmixInto(const std::int16_t *interleaved, std::size_t frames, int channels, TPcm &out);

// A short sine tone, for the beep when the desktop has no sound theme.
TPcm Tone(int hz, int ms, double amplitude);

} // namespace kwaudio
