/*
 * Turns sound data of various formats into mono 16-bit samples at MixRate. DecodeWav walks the
 * chunks of a WAV image, averages the channels of each frame and sends the result through a
 * TResampler. DownmixInto and TResampler also serve callers that decode piece by piece, so both
 * append to the output and leave clearing it to the caller. Tone computes its samples directly at
 * MixRate.
 */
#include "PcmDecode.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace kwaudio {

namespace {

std::uint32_t U32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}
std::uint16_t U16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

// Brings one sample to 16 bits. Unsigned 8-bit values are centred first, so 200 becomes (200 -
// 128) * 256 = 18432; 24 and 32 bits keep their upper two bytes. Floats are clamped, as values
// beyond 1.0 would not fit.
std::int16_t SampleAt(const char *p, int bits, bool isFloat)
{
    if (isFloat) {
        float f = qFromLittleEndian<float>(p);
        return std::int16_t(std::clamp(f, -1.0f, 1.0f) * 32767.0f);
    }
    switch (bits) {
    case 8:
        return std::int16_t((int(std::uint8_t(*p)) - 128) << 8);
    case 16:
        return std::int16_t(U16(p));
    case 24:
        return std::int16_t((std::uint8_t(p[1])) | (std::uint8_t(p[2]) << 8));
    default:
        return std::int16_t(U32(p) >> 16);
    }
}

} // namespace

// Draws a line between neighbouring input samples and reads it every FStep input samples. At 24000
// Hz FStep is 0.5, so the step from 0 to 100 yields 0 and 50. At 96000 Hz it is 2.0: after one
// output FPos is still 1.0 in the next gap, which yields nothing. FPos and FLast survive the call,
// so chunks join without a seam.
void TResampler::Push(const std::int16_t *samples, std::size_t count, TPcm &out)
{
    if (FStep == 1.0) {
        out.insert(out.end(), samples, samples + count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::int16_t cur = samples[i];
        // The very first sample has no left neighbour and only becomes the start of the first gap.
        if (!FHaveLast) {
            FLast = cur;
            FHaveLast = true;
            continue;
        }
        while (FPos < 1.0) {
            out.push_back(std::int16_t(FLast + (cur - FLast) * FPos));
            FPos += FStep;
        }
        FPos -= 1.0;
        FLast = cur;
    }
}

void DownmixInto(const std::int16_t *interleaved, std::size_t frames, int channels, TPcm &out)
{
    if (channels == 1) {
        out.insert(out.end(), interleaved, interleaved + frames);
        return;
    }
    out.reserve(out.size() + frames);
    for (std::size_t f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += interleaved[f * channels + c];
        out.push_back(std::int16_t(sum / channels));
    }
}

std::optional<TPcm> DecodeWav(const QByteArray &image)
{
    const char *d = image.constData();
    const qsizetype n = image.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return std::nullopt;
    int format = 0, channels = 0, rate = 0, bits = 0;
    const char *data = nullptr;
    qsizetype dataSize = 0;
    for (qsizetype pos = 12; pos + 8 <= n;) {
        const std::uint32_t size = U32(d + pos + 4);
        const char *body = d + pos + 8;
        // A chunk may claim more than the image holds; only the bytes present are used.
        const qsizetype avail = std::min<qsizetype>(size, n - pos - 8);
        if (std::memcmp(d + pos, "fmt ", 4) == 0 && avail >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = int(U32(body + 4));
            bits = U16(body + 14);
            if (format == 0xFFFE && avail >= 26) // extensible: the sub-format's first word
                format = U16(body + 24);
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            data = body;
            dataSize = avail;
            break;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + qsizetype(size) + (size & 1);
    }
    const bool isFloat = format == 3 && bits == 32;
    // The walk ends at the data chunk, so without a format chunk before it format is still 0 and
    // the image is refused here.
    if ((format != 1 && !isFloat) || channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return std::nullopt;
    TPcm out;
    if (!data)
        return out;
    const int bytes = bits / 8;
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
    const qsizetype frames = dataSize / (bytes * channels);
    TPcm mono;
    mono.reserve(std::size_t(frames));
    for (qsizetype f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += SampleAt(data + (f * channels + c) * bytes, bits, isFloat);
        mono.push_back(std::int16_t(sum / channels));
    }
    TResampler r(rate);
    r.Push(mono.data(), mono.size(), out);
    return out;
}

TPcm Tone(int hz, int ms, double amplitude)
{
    const int count = MixRate * ms / 1000;
    TPcm out(std::size_t(std::max(count, 0)));
    // For 120 ms there are 5760 samples and ramps of 240; a tone under 20 ms gets ramps of a
    // quarter of its length.
    const int fade = std::min(count / 4, MixRate / 200); // 5 ms ramps, no clicks at the edges
    for (int i = 0; i < count; ++i) {
        double env = 1.0;
        if (fade > 0 && i < fade)
            env = double(i) / fade;
        else if (fade > 0 && i > count - fade)
            env = double(count - i) / fade;
        out[std::size_t(i)] =
            std::int16_t(amplitude * env * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * i / MixRate));
    }
    return out;
}

} // namespace kwaudio
