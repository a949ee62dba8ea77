/*
 * Plays short wave sounds from memory and longer audio texts through a media player. The
 * constructor fills FStreams once, and Ton later hands those bytes to the sound output without
 * touching the disk. PlayMp3 drives the player instead and, when asked to wait, keeps the
 * application responsive through Pump. Both play nothing until SetEinstellungen has supplied
 * settings, because FEinstellungen starts as null. PlayFertigSound stands apart from the class and
 * uses whatever player it is given.
 */
#include "KwSound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtEndian>
#include <cmath>
#include <numbers>

const std::array<QString, SoundCount> SoundNames = {
    QStringLiteral("Sound: Neue Zeile"), QStringLiteral("Sound: Falsche Eingabe"),
    QStringLiteral("Sound: Richtige Eingabe"), QStringLiteral("Sound: Training fertig"),
    QStringLiteral("Sound: Tippen")};

const std::array<QString, SoundCount> SoundFileNames = {QStringLiteral("Click.wav"), QStringLiteral("Falsch.wav"),
                                                        QStringLiteral("Richtig.wav"), QStringLiteral("Fertig.wav"),
                                                        QStringLiteral("Typing.wav")};

namespace {

void PutU32(QByteArray &b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}
void PutU16(QByteArray &b, quint16 v)
{
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}

} // namespace

QByteArray LoadWaveStream(int frequency, int durationMs, quint8 volume, const QString &fileName)
{
    QByteArray stream;
    QFile file(fileName);
    if (!fileName.isEmpty() && file.exists()) {
        if (file.open(QIODevice::ReadOnly)) {
            stream = file.readAll();
            if (file.error() == QFileDevice::NoError)
                return stream;
        }
        stream.clear();
    }
    // 0.6 x 11025 is 6615, so 6615 Hz still yields a tone and 6616 Hz an empty array.
    if (frequency > 0.6 * 11025)
        return stream;

    constexpr quint32 rate = 11025;
    // Widened to 64 bits before multiplying, so long durations do not overflow. One byte per
    // sample: 100 ms gives 1102 bytes, the half sample being cut off.
    const quint32 dataSize = quint32(qint64(durationMs) * rate / 1000);
    stream.reserve(46 + qsizetype(dataSize));
    stream.append("RIFF", 4);
    // The RIFF size omits its own 8-byte header: 4 for WAVE, 26 for the format chunk and 8 for the
    // data header make 38. With those 8 bytes added, the samples start at offset 46.
    PutU32(stream, dataSize + 38);
    stream.append("WAVEfmt ", 8);
    PutU32(stream, 18); // format block with the count of extra bytes
    PutU16(stream, 1);  // PCM
    PutU16(stream, 1);  // channels
    PutU32(stream, rate);
    PutU32(stream, rate); // bytes per second = block alignment x rate
    PutU16(stream, 1);    // block alignment
    PutU16(stream, 8);    // bits per sample
    PutU16(stream, 0);    // extra format bytes
    stream.append("data", 4);
    PutU32(stream, dataSize);
    for (quint32 i = 0; i < dataSize; ++i) {
        const double s = std::sin(i * 2 * std::numbers::pi * frequency / rate);
        // 127 is the silent middle of unsigned 8-bit samples. The double modulo below brings
        // negative values into 0 to 255 too: at volume 200 a peak of 327 becomes 71 and a trough
        // of -73 becomes 183.
        const auto sample = static_cast<qint64>(std::trunc(volume * s)) + 127;
        stream.append(char(quint8(((sample % 256) + 256) % 256)));
    }
    return stream;
}

TKwSound::TKwSound(ISoundOutput &output, IMediaPlayer &player, IKeyState &keys, const QString &soundsOrdner)
    : FOutput(output), FPlayer(player), FKeys(keys)
{
    const QDir dir(soundsOrdner);
    // Zero frequency and duration turn a missing file into a bare 46-byte header without samples.
    for (TSound s : {sClick, sFalsch, sFertig, sRichtig, sTyping})
        FStreams[s] = LoadWaveStream(0, 0, 0, dir.filePath(SoundFileNames[s]));
}

void TKwSound::Ton(TSound soundNr, bool warteS)
{
    if (!FEinstellungen || !FEinstellungen->SoundsWiedergebenS || !FEinstellungen->SoundsArr[soundNr])
        return;
    const std::uint32_t flags = warteS ? ISoundOutput::SndMemory : ISoundOutput::SndMemory | ISoundOutput::SndAsync;
    FOutput.PlaySound(FStreams[soundNr], flags);
}

void TKwSound::Pump()
{
    if (ProcessMessages) {
        ProcessMessages();
        QThread::msleep(2); // no busy loop beside the screen reader
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
}

void TKwSound::PlayMp3(const QString &fileName, bool wartenS)
{
    // Runs before the checks, so a running text ends and OnPlayerStop fires even if the new text
    // is then refused.
    PlayerStop();
    if (!QFile::exists(fileName) || !FEinstellungen || !FEinstellungen->Mp3TextS)
        return;
    FPlayer.SetFileName(fileName);
    if ((!VorAudiotext || VorAudiotext()) && FPlayer.Open()) {
        FPlayer.SetWait(false);
        FPlayer.Play();
    }
    if (wartenS) {
        while (FPlayer.IsPlaying() && !(CloseS && CloseS()) && !FKeys.EscapeDown())
            Pump();
        FPlayer.Stop();
    }
    // Waits for the key to be released, also when wartenS is false, so that a caller polling
    // Escape next does not see the same press.
    while (FKeys.EscapeDown())
        Pump();
}

void TKwSound::PlayerStop()
{
    // Only the player call depends on something playing; the callback below runs on every call.
    if (!FPlayer.FileName().isEmpty() && FPlayer.IsPlaying())
        FPlayer.Stop();
    if (OnPlayerStop)
        OnPlayerStop();
}

void PlayFertigSound(IMediaPlayer &player, const QString &soundsOrdner, bool soundS, bool fertigS)
{
    if (!soundS || !fertigS)
        return;
    player.SetFileName(QDir(soundsOrdner).filePath(QStringLiteral("Fertig.wav")));
    if (QFile::exists(player.FileName()) && player.Open()) {
        player.SetWait(false);
        player.Play();
    }
}
