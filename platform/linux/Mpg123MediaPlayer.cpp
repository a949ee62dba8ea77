/*
 * Plays a sound file by decoding it on a worker thread into a mixer stream. Open only checks that
 * the file can be decoded and remembers its name; Play starts the stream and the worker, and
 * Decode feeds the stream and ends it. The stream's id ties the two sides together, and FCancel
 * tells the worker to give up. Stop joins the worker, so Open, Play and the destructor go through
 * it first.
 */
#include "Mpg123MediaPlayer.h"

#include "AudioMixer.h"

#include <QFile>
#include <mpg123.h>

using namespace kwaudio;

namespace {

struct TMpg
{
    mpg123_handle *H = nullptr;
    TMpg()
    {
        // The library is set up once for the process. If that or mpg123_new fails, H stays null
        // and Open returns false.
        static const bool initialised = mpg123_init() == MPG123_OK;
        if (!initialised)
            return;
        H = mpg123_new(nullptr, nullptr);
        if (!H)
            return;
        mpg123_param(H, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Always 16-bit signed samples; rate and channels are taken as they come.
        mpg123_format_none(H);
        const long *rates = nullptr;
        std::size_t count = 0;
        mpg123_rates(&rates, &count);
        for (std::size_t i = 0; i < count; ++i)
            mpg123_format(H, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    ~TMpg()
    {
        if (H) {
            mpg123_close(H);
            mpg123_delete(H);
        }
    }
    bool Open(const QString &fileName, long &rate, int &channels)
    {
        int enc = 0;
        return H && mpg123_open(H, QFile::encodeName(fileName).constData()) == MPG123_OK &&
               mpg123_getformat(H, &rate, &channels, &enc) == MPG123_OK && channels > 0;
    }
};

} // namespace

TMpg123MediaPlayer::TMpg123MediaPlayer()
{
    TAudioMixer::Instance();
}

TMpg123MediaPlayer::~TMpg123MediaPlayer()
{
    Stop();
}

bool TMpg123MediaPlayer::Open()
{
    Stop();
    // Cleared before the checks, so that after a failed Open a call of Play does nothing.
    FOpened.clear();
    FIsWav = FFileName.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
    if (FIsWav) {
        QFile f(FFileName);
        // The start of the file is enough here, as DecodeWav cuts the data chunk to the bytes it
        // is given.
        if (!f.open(QIODevice::ReadOnly) || !DecodeWav(f.read(4096).leftJustified(12, '\0')))
            return false;
    } else {
        TMpg mpg;
        long rate = 0;
        int channels = 0;
        if (!mpg.Open(FFileName, rate, channels))
            return false;
    }
    FOpened = FFileName;
    return true;
}

void TMpg123MediaPlayer::Play()
{
    if (FOpened.isEmpty())
        return;
    // The old worker must be joined before FDecoder is assigned: assigning to a running
    // std::thread ends the program. FCancel may be reset only after that join, or the old worker
    // could miss it.
    Stop();
    TAudioMixer &mixer = TAudioMixer::Instance();
    FPlayId = mixer.BeginStream(chText);
    if (!FPlayId)
        return;
    FCancel = false;
    // The worker gets copies of name, kind and id, so a later SetFileName does not reach it.
    FDecoder = std::thread([this, f = FOpened, wav = FIsWav, id = FPlayId] { Decode(f, wav, id); });
    if (FWaitS) {
        while (mixer.IsPlaying(FPlayId))
            mixer.WaitDone(FPlayId, 200);
    }
}

void TMpg123MediaPlayer::Decode(QString fileName, bool wav, std::uint64_t id)
{
    TAudioMixer &mixer = TAudioMixer::Instance();
    if (wav) {
        QFile f(fileName);
        if (f.open(QIODevice::ReadOnly))
            if (auto pcm = DecodeWav(f.readAll()))
                mixer.Append(id, pcm->data(), pcm->size());
        mixer.EndStream(id);
        return;
    }
    TMpg mpg;
    long rate = 0;
    int channels = 0;
    if (mpg.Open(fileName, rate, channels)) {
        TResampler resampler{int(rate)};
        std::vector<std::int16_t> buf(4096 * channels);
        TPcm mono, out;
        while (!FCancel) {
            std::size_t done = 0;
            const int rc = mpg123_read(mpg.H, buf.data(), buf.size() * 2, &done);
            // Rate or channel count changed in mid-file: the resampler starts afresh and the
            // buffer is sized for the new channel count.
            if (rc == MPG123_NEW_FORMAT) {
                int enc = 0;
                mpg123_getformat(mpg.H, &rate, &channels, &enc);
                resampler = TResampler(int(rate));
                buf.assign(4096 * channels, 0);
                continue;
            }
            // Bytes to frames, two bytes a sample: 4608 bytes of stereo are 1152 frames.
            const std::size_t frames = done / 2 / std::size_t(channels);
            mono.clear();
            out.clear();
            DownmixInto(buf.data(), frames, channels, mono);
            resampler.Push(mono.data(), mono.size(), out);
            mixer.Append(id, out.data(), out.size());
            // Tested after the append, since the read that reports the end may still have
            // delivered samples.
            if (rc != MPG123_OK)
                break;
        }
    }
    // Also reached after a failed open or a cancel, so the stream does not stay open.
    mixer.EndStream(id);
}

bool TMpg123MediaPlayer::IsPlaying() const
{
    return TAudioMixer::Instance().IsPlaying(FPlayId);
}

void TMpg123MediaPlayer::JoinDecoder()
{
    if (FDecoder.joinable()) {
        FCancel = true;
        FDecoder.join();
    }
}

void TMpg123MediaPlayer::Stop()
{
    JoinDecoder();
    // Other players use the same channel, so it is stopped only while our own stream is playing.
    if (FPlayId && TAudioMixer::Instance().IsPlaying(FPlayId))
        TAudioMixer::Instance().Stop(chText);
    FPlayId = 0;
}
