/*
 * Tests the WAV images made by LoadWaveStream, the playing and waiting logic of TKwSound, and the
 * shipped sound and MP3 files. The TKwSound cases run on fakes that log their calls, and waiting
 * is measured in rounds of the message pump, not in time. The later cases use the real WAV decoder
 * and MP3 player on the files in the source tree. An image of exactly 46 bytes, a header without
 * samples, is the sign of a missing sound throughout.
 */
#include "FakeSound.h"
#include "KwSound.h"
#include "TestSupport.h"

#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Reads without a bounds check, so the callers make sure of the image's size first.
quint32 U32At(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 U16At(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

TEST(LoadWaveStream, SynthesisedToneHasTheFortySixByteHeader)
{
    const QByteArray w = LoadWaveStream(440, 1000, 100, QStringLiteral("/nonexistent/Typing.wav"));
    ASSERT_EQ(w.size(), 46 + 11025);
    EXPECT_EQ(w.left(4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 46 + 11025 - 8 = 11025 + 38.
    EXPECT_EQ(U32At(w, 4), 11025u + 38);
    EXPECT_EQ(w.mid(8, 8), "WAVEfmt ");
    // A format block of 18 bytes, not the common 16, ends with a two-byte field at offset 36. That
    // moves the samples from offset 44 to 46.
    EXPECT_EQ(U32At(w, 16), 18u);
    EXPECT_EQ(U16At(w, 20), 1);
    EXPECT_EQ(U16At(w, 22), 1);
    EXPECT_EQ(U32At(w, 24), 11025u);
    // One channel with 8 bits needs one byte per sample, so the byte rate equals the sample rate.
    EXPECT_EQ(U32At(w, 28), 11025u);
    EXPECT_EQ(U16At(w, 32), 1);
    EXPECT_EQ(U16At(w, 34), 8);
    EXPECT_EQ(U16At(w, 36), 0);
    EXPECT_EQ(w.mid(38, 4), "data");
    EXPECT_EQ(U32At(w, 42), 11025u);
    // The sine starts at 0, so the first byte is the midpoint 127 itself.
    EXPECT_EQ(quint8(w[46]), 127);
    // Sample 6: 100 * sin(6 * 2pi * 440 / 11025) = 100 * 0.9980 -> 99, + 127
    EXPECT_EQ(quint8(w[46 + 6]), 226);
}

TEST(LoadWaveStream, NegativeSamplesWrapIntoUnsignedBytes)
{
    // Volume 255: 255 * sin(..) + 127 leaves 0..255; the trough wraps modulo 256.
    const QByteArray w = LoadWaveStream(2756, 10, 255, {});
    // 11025 * 10 / 1000 = 110.25, and the fraction is dropped.
    ASSERT_EQ(w.size(), 46 + 110);
    // i = 3: sin(3 * 2pi * 2756 / 11025) ~ -1 -> trunc(-254.99..) + 127 = -127 -> 129
    EXPECT_EQ(quint8(w[46 + 3]), 129);
    // i = 1: sin(~pi/2) ~ 1 -> 254 + 127 = 381 -> 125
    EXPECT_EQ(quint8(w[46 + 1]), 125);
}

TEST(LoadWaveStream, EdgeCasesWithoutFile)
{
    // A frequency above the limit gives no image at all, not even a header, unless a file exists.
    EXPECT_TRUE(LoadWaveStream(7000, 1000, 100, {}).isEmpty());
    EXPECT_EQ(LoadWaveStream(6615, 0, 100, {}).size(), 46); // 6615 is not above the limit
    const QByteArray silent = LoadWaveStream(0, 0, 0, QStringLiteral("/nonexistent/x.wav"));
    ASSERT_EQ(silent.size(), 46);
    EXPECT_EQ(U32At(silent, 42), 0u);
    // Frequency 0 still yields samples for the whole duration: 999 * 11025 / 1000 is cut to 11013.
    EXPECT_EQ(LoadWaveStream(0, 999, 0, {}).size(), 46 + 999 * 11025 / 1000);
}

// An existing file wins over the tone arguments, even over 7000 Hz, which would give an empty
// image without it. The content is not checked for being a WAV.
TEST(LoadWaveStream, ExistingFileIsReturnedAsIs)
{
    QTemporaryDir dir;
    const QByteArray bytes("RIFF-any-bytes-at-all");
    const QString path = tw::test::writeFile(dir, QStringLiteral("a.wav"), bytes);
    EXPECT_EQ(LoadWaveStream(7000, 100, 1, path), bytes);
}

// Sound works on the fakes and on E by address, so it is declared after them and destroyed before
// them. Only two of the sound files are created, which leaves the others as examples of missing
// ones.
struct SoundFixture : ::testing::Test
{
    QTemporaryDir Dir;
    TFakeSoundOutput Output;
    TFakeMediaPlayer Player;
    TFakeKeyState Keys;
    TEinstellungen E;
    std::unique_ptr<TKwSound> Sound;
    // Counts the calls of OnPlayerStop. PlayMp3 makes one per call, whether or not the player is
    // running.
    int Stops = 0;
    // Counts the calls of ProcessMessages, one for each round of a waiting loop in PlayMp3.
    int Pumps = 0;

    void SetUp() override
    {
        tw::test::writeFile(Dir, QStringLiteral("Sounds/Falsch.wav"), "falsch-bild");
        tw::test::writeFile(Dir, QStringLiteral("Sounds/Richtig.wav"), "richtig-bild");
        tw::test::writeFile(Dir, QStringLiteral("Mp3Texte/a.mp3"), "mp3");
        Sound = std::make_unique<TKwSound>(Output, Player, Keys, Dir.filePath(QStringLiteral("Sounds")));
        EinstellungenVorgaben(E);
        E.SoundsWiedergebenS = true;
        E.SoundsArr.fill(true);
        E.Mp3TextS = true;
        Sound->SetEinstellungen(&E);
        Sound->OnPlayerStop = [this] { ++Stops; };
        Sound->ProcessMessages = [this] { ++Pumps; };
    }
    QString Mp3() const { return Dir.filePath(QStringLiteral("Mp3Texte/a.mp3")); }
};

TEST_F(SoundFixture, StreamsAreLoadedAndMissingFilesGiveEmptyImages)
{
    EXPECT_EQ(Sound->Stream(sFalsch), "falsch-bild");
    EXPECT_EQ(Sound->Stream(sRichtig), "richtig-bild");
    EXPECT_EQ(Sound->Stream(sTyping).size(), 46);
}

// A sound plays only if both its own switch and the main switch are on. Waiting is expressed by
// leaving out SndAsync, so the output itself blocks until the end.
TEST_F(SoundFixture, TonObeysBothSwitchesAndTheWaitFlag)
{
    E.SoundsArr[sFalsch] = false;
    Sound->Ton(sFalsch, false);
    EXPECT_TRUE(Output.Played.empty());
    Sound->Ton(sRichtig, false);
    Sound->Ton(sRichtig, true);
    ASSERT_EQ(Output.Played.size(), 2u);
    EXPECT_EQ(Output.Played[0].Image, "richtig-bild");
    EXPECT_EQ(Output.Played[0].Flags, ISoundOutput::SndMemory | ISoundOutput::SndAsync);
    EXPECT_EQ(Output.Played[1].Flags, ISoundOutput::SndMemory);
    E.SoundsWiedergebenS = false;
    Sound->Ton(sRichtig, false);
    EXPECT_EQ(Output.Played.size(), 2u);
}

// The answers false, false, true end the first loop after two pumps. The next true, true, false
// keep the second loop waiting for the release, with two more pumps. That makes six questions and
// four pumps, with a single stop of the player.
TEST_F(SoundFixture, PlayMp3WaitsUntilEscapeThenUntilItsRelease)
{
    // Far more polls than the script has answers, so the text cannot end by itself before Escape.
    Player.PlayingPolls = 1000;
    // Two questions while playing, Escape comes with the third; released after two more.
    Keys.Script = {false, false, true, true, true, false};
    Sound->PlayMp3(Mp3(), true);
    EXPECT_EQ(Keys.Questions, 6);
    EXPECT_EQ(Pumps, 2 + 2);
    EXPECT_EQ(Player.Log, (QStringList{"file " + Mp3(), "open", "wait off", "play", "stop"}));
    EXPECT_EQ(Stops, 1);
}

TEST_F(SoundFixture, PlayMp3EndsWithTheTextOrWhenClosing)
{
    // The text counts as playing for three polls, which gives three rounds of the loop.
    Player.PlayingPolls = 3;
    Sound->PlayMp3(Mp3(), true);
    EXPECT_EQ(Pumps, 3);
    Player.PlayingPolls = 1000;
    // CloseS reads this counter, so it has to start from zero for the five rounds to belong to the
    // second call.
    Pumps = 0;
    Sound->CloseS = [this] { return Pumps >= 5; };
    Sound->PlayMp3(Mp3(), true);
    EXPECT_EQ(Pumps, 5);
}

TEST_F(SoundFixture, PlayMp3WithoutWaitingReturnsAtOnce)
{
    Player.PlayingPolls = 1000;
    Sound->PlayMp3(Mp3(), false);
    EXPECT_EQ(Pumps, 0);
    EXPECT_EQ(Player.Log.last(), "play");
}

TEST_F(SoundFixture, PlayMp3OfAMissingFileStillStopsTextAndSpeech)
{
    // Brings the player into the playing state first, since it is only stopped when it is playing.
    // The log is then cleared to show the calls of PlayMp3 alone.
    Player.SetFileName(Mp3());
    Player.PlayingPolls = 1000;
    Player.Play();
    Player.Log.clear();
    Sound->PlayMp3(Dir.filePath(QStringLiteral("Mp3Texte/fehlt.mp3")), true);
    EXPECT_EQ(Player.Log, QStringList{"stop"});
    EXPECT_EQ(Stops, 1);
    E.Mp3TextS = false;
    Sound->PlayMp3(Mp3(), true);
    EXPECT_EQ(Stops, 2);
    // Still the one entry from before: the player was already stopped, and with audio texts
    // switched off no file is opened. OnPlayerStop was called all the same.
    EXPECT_EQ(Player.Log, QStringList{"stop"});
}

TEST(PlayFertigSound, OnlyWithBothSwitchesAndAnExistingFile)
{
    QTemporaryDir dir;
    TFakeMediaPlayer player;
    PlayFertigSound(player, dir.path(), true, true);
    EXPECT_EQ(player.Log.size(), 1); // file name set, nothing opened
    tw::test::writeFile(dir, QStringLiteral("Fertig.wav"), "x");
    player.Log.clear();
    // With either switch off the player is not touched at all, not even to set a file name,
    // although the file now exists.
    PlayFertigSound(player, dir.path(), false, true);
    PlayFertigSound(player, dir.path(), true, false);
    EXPECT_TRUE(player.Log.isEmpty());
    PlayFertigSound(player, dir.path(), true, true);
    EXPECT_EQ(player.Log, (QStringList{"file " + dir.filePath("Fertig.wav"), "open", "wait off", "play"}));
}

} // namespace

#include "Mpg123MediaPlayer.h"
#include "PcmDecode.h"

#include <QDir>

namespace {

TEST(ShippedSounds, AreDistinctWavsWithAShortTypingClick)
{
    const QDir dir(tw::test::sourceDir() + QStringLiteral("/data/Sounds"));
    QSet<QByteArray> seen;
    for (const QString &name : SoundFileNames) {
        // The zero arguments make a missing file come back as a bare header, which the size check
        // below then catches.
        const QByteArray image = LoadWaveStream(0, 0, 0, dir.filePath(name));
        ASSERT_GT(image.size(), 46) << name.toStdString();
        // The length is given explicitly because the expected bytes contain zeros, at which a
        // plain C string would end.
        EXPECT_EQ(image.mid(12, 8), QByteArray("fmt \x12\0\0\0", 8)) << "samples start at offset 46";
        EXPECT_EQ(image.mid(38, 4), "data");
        const auto pcm = kwaudio::DecodeWav(image);
        ASSERT_TRUE(pcm && !pcm->empty()) << name.toStdString();
        seen.insert(image);
        if (name == QLatin1String("Typing.wav")) {
            // Converts samples to milliseconds, rounded down: at 48 kHz, 1919 samples give 39 and
            // pass, 1920 give 40 and fail.
            EXPECT_LT(pcm->size() * 1000 / kwaudio::MixRate, 40u);
        }
    }
    // Equal images collapse in the set, so the count is only reached if no two sounds are the
    // same.
    EXPECT_EQ(seen.size(), SoundCount);
}

TEST(ShippedAudioTexts, OpenAsMp3)
{
    const QDir dir(tw::test::sourceDir() + QStringLiteral("/data/Mp3Texte"));
    const QStringList files = dir.entryList({QStringLiteral("*.mp3")}, QDir::Files);
    // With an empty list the loop would check nothing and the test would pass.
    EXPECT_FALSE(files.isEmpty());
    for (const QString &f : files) {
        TMpg123MediaPlayer player;
        player.SetFileName(dir.filePath(f));
        EXPECT_TRUE(player.Open()) << f.toStdString();
    }
    TMpg123MediaPlayer player;
    player.SetFileName(tw::test::sourceDir() + QStringLiteral("/data/Sounds/Click.wav.mp3"));
    EXPECT_FALSE(player.Open());
}

TEST(DecodeWav, FormatsAndBrokenImages)
{
    // 8-bit tone at 11025 Hz: resampled to 48 kHz, the first sample is the midpoint.
    const auto tone = kwaudio::DecodeWav(LoadWaveStream(440, 100, 100, {}));
    ASSERT_TRUE(tone);
    // 100 ms are 1102 samples at 11025 Hz, or about 4798 at 48 kHz; the tolerance leaves room for
    // the resampler's edges.
    EXPECT_NEAR(double(tone->size()), 1102 * 48000.0 / 11025, 8);
    // An 8-bit sample becomes 16-bit as (127 - 128) * 256 = -256.
    EXPECT_NEAR((*tone)[0], -256, 1) << "unsigned 127 is just below the midpoint";
    EXPECT_FALSE(kwaudio::DecodeWav("RIFF"));
    EXPECT_FALSE(kwaudio::DecodeWav(QByteArray("RIFF\0\0\0\0WAVX", 12)));
    // Has a complete data block but no format block before it, so the samples cannot be
    // interpreted.
    QByteArray noFmt("RIFF\0\0\0\0WAVEdata\4\0\0\0abcd", 24);
    EXPECT_FALSE(kwaudio::DecodeWav(noFmt));
    // A data size larger than the image is cut to what is there.
    QByteArray cut = LoadWaveStream(440, 100, 100, {});
    cut.truncate(46 + 10);
    const auto part = kwaudio::DecodeWav(cut);
    ASSERT_TRUE(part);
    // The ten samples left become about 44 at 48 kHz, far from the 4798 that the header still
    // promises.
    EXPECT_LT(part->size(), 60u);
    // No samples is a valid result, different from the failures above: the decoder returns a
    // value, and it is empty.
    EXPECT_EQ(kwaudio::DecodeWav(LoadWaveStream(0, 0, 0, {}))->size(), 0u);
}

} // namespace
