/*
 * Plays real sounds through the mixer and records the sink they go to, proving that they are
 * heard, end on time and stay silent when switched off. The fixture sets up the sink before a test
 * body first asks for the server, and a test is meant to run only if that answers. A TSinkMonitor
 * is opened before the sound starts, and the recorded peaks are then searched from a time noted
 * just before playing. Tests that measure only the return time need no recording.
 */
#include "AudioMixer.h"
#include "FakeSound.h"
#include "KwSound.h"
#include "LiveSupport.h"
#include "Mpg123MediaPlayer.h"
#include "PulseSoundOutput.h"
#include "SinkMonitor.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;
// Compared with peaks of 16-bit samples, which reach 32768 at most. The 440 Hz tone of the MP3
// test, for example, has an amplitude of 12000.
constexpr int Loud = 1000; // well above the null sink's silence (0)

// The variable is tested first, so without it the mixer instance is not touched and no time is
// spent waiting for a connection.
bool SoundServerUp()
{
    return !qEnvironmentVariableIsEmpty("PULSE_SERVER") && kwaudio::TAudioMixer::Instance().WaitConnected(3000);
}

// Members are built from top to bottom and destroyed in reverse. Player and Output are therefore
// gone before the sink, and the lock is released last.
struct SoundLive : ::testing::Test
{
    tw::test::TSinkLock Lock;
    tw::test::TPrivateSink Sink; // before the sound output connects
    TPulseSoundOutput Output;
    TMpg123MediaPlayer Player;
    TFakeKeyState Keys;
    TEinstellungen E;

    // Turns on the main switch, the single sounds and the audio texts. TKwSound is given the
    // address of E, so a test can change a switch later without passing the settings again.
    void SetUp() override
    {
        EinstellungenVorgaben(E);
        E.SoundsWiedergebenS = true;
        E.SoundsArr.fill(true);
        E.Mp3TextS = true;
    }
};

TEST_F(SoundLive, TypingClickReachesTheSink)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    ASSERT_TRUE(Sink.Ok());
    TSinkMonitor monitor(Sink.Monitor().constData());
    ASSERT_TRUE(monitor.Ok());
    TKwSound sound(Output, Player, Keys, tw::test::binDir() + QStringLiteral("/Sounds"));
    // 46 bytes are the bare WAV header, which is what a missing file would give.
    ASSERT_GT(sound.Stream(sTyping).size(), 46) << "shipped Typing.wav missing";
    sound.SetEinstellungen(&E);

    const auto start = TClock::now();
    for (int i = 0; i < 3; ++i) {
        sound.Ton(sTyping, false);
        // The clicks must lie further apart than the 60 ms gap that Bursts uses to separate them.
        // A click of under 40 ms started every 150 ms leaves about 110 ms of quiet.
        std::this_thread::sleep_for(150ms);
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(monitor.Bursts(start, Loud, 60), 3)
        << "every click is heard, none merged or lost; peak " << monitor.PeakSince(start - 10s);

    // Switched off: nothing reaches the sink.
    E.SoundsArr[sTyping] = false;
    // Noted only after the 300 ms pause above, so the last audible click is not counted against
    // the switched-off sound.
    const auto quiet = TClock::now();
    sound.Ton(sTyping, false);
    std::this_thread::sleep_for(300ms);
    EXPECT_LT(monitor.PeakSince(quiet), Loud);
}

TEST_F(SoundLive, BeepIsHeardWithoutADesktop)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    ASSERT_TRUE(Sink.Ok());
    TSinkMonitor monitor(Sink.Monitor().constData());
    ASSERT_TRUE(monitor.Ok());
    std::this_thread::sleep_for(100ms);
    const auto start = TClock::now();
    Output.Beep(); // no DISPLAY in tests: the synthesised tone
    std::this_thread::sleep_for(400ms);
    EXPECT_GT(monitor.PeakSince(start), Loud);
}

TEST_F(SoundLive, WaitingTonReturnsAfterTheSound)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    TKwSound sound(Output, Player, Keys, tw::test::binDir() + QStringLiteral("/Sounds"));
    sound.SetEinstellungen(&E);
    const auto start = TClock::now();
    sound.Ton(sFertig, true); // about one second long
    // The lower limit shows that the call waited for the sound, the upper one that it did not
    // hang.
    EXPECT_GT(TClock::now() - start, 800ms);
    EXPECT_LT(TClock::now() - start, 3000ms);
}

// A waited sound returns as it is heard to end, not at the wait's guard time-out: measured from
// the onset in the sink's recording and the sound's length. The best of a few tries counts, so
// a busy machine that delays one return does not decide.
TEST_F(SoundLive, WaitedSoundReturnsAsItEnds)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    ASSERT_TRUE(Sink.Ok());
    TSinkMonitor monitor(Sink.Monitor().constData());
    ASSERT_TRUE(monitor.Ok());
    // Without a file the tone is synthesised, so its length is known to be 300 ms, the figure
    // subtracted below.
    const QByteArray tone = LoadWaveStream(440, 300, 100, QString());
    Output.PlaySound(tone, ISoundOutput::SndMemory); // the sink's first sound may come late
    auto best = std::chrono::milliseconds::max();
    // Ends after five tries, or sooner once a return came within 20 ms of the sound's end.
    for (int i = 0; i < 5 && best > 20ms; ++i) {
        // Lets the previous tone fade out, since FirstLoud would otherwise take its tail for the
        // onset of the next one.
        std::this_thread::sleep_for(150ms);
        const auto start = TClock::now();
        ASSERT_TRUE(Output.PlaySound(tone, ISoundOutput::SndMemory));
        const auto back = TClock::now();
        EXPECT_GT(back - start, 250ms) << "returned before the sound was heard";
        TClock::time_point onset;
        // The recording arrives on the monitor's own thread, so the onset may become visible only
        // after PlaySound has returned.
        ASSERT_TRUE(tw::test::waitUntil([&] { return monitor.FirstLoud(start, Loud, onset); }, 3000)) << "not heard";
        // With the onset 40 ms after start and the return at 350 ms, the delay is 350 - 40 - 300 =
        // 10 ms.
        best = std::min(best, std::chrono::duration_cast<std::chrono::milliseconds>(back - onset) - 300ms);
    }
    EXPECT_LT(best, 50ms) << "returned " << best.count() << " ms after the end of the sound";
}

TEST_F(SoundLive, Mp3AudioTextPlaysAndEscapeEndsIt)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    TW_REQUIRE_SERVICE(!QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty(), "lame");
    QTemporaryDir dir;
    // Two seconds of 440 Hz, encoded by lame.
    QByteArray raw;
    for (int i = 0; i < 44100 * 2; ++i) {
        char d[2];
        qToLittleEndian<qint16>(qint16(12000 * std::sin(i * 2 * M_PI * 440 / 44100)), d);
        raw.append(d, 2);
    }
    const QString rawPath = tw::test::writeFile(dir, QStringLiteral("t.raw"), raw);
    const QString mp3 = dir.filePath(QStringLiteral("t.mp3"));
    // The raw file has no header, so the options must describe what the loop wrote: 44.1 kHz, 16
    // bits, signed, little-endian, mono.
    ASSERT_EQ(QProcess::execute(QStringLiteral("lame"), {"--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed",
                                                         "--little-endian", "-m", "m", rawPath, mp3}),
              0);

    ASSERT_TRUE(Sink.Ok());
    TSinkMonitor monitor(Sink.Monitor().constData());
    ASSERT_TRUE(monitor.Ok());
    TKwSound sound(Output, Player, Keys, dir.path());
    sound.SetEinstellungen(&E);
    const auto start = TClock::now();
    sound.PlayMp3(mp3, false);
    EXPECT_TRUE(Player.IsPlaying());
    std::this_thread::sleep_for(400ms);
    EXPECT_GT(monitor.PeakSince(start), Loud);

    // Waiting, Escape after about 300 ms (60 questions of 5 ms): the text stops early.
    Keys.Script.assign(60, false);
    Keys.Script.push_back(true);
    const auto waitStart = TClock::now();
    sound.PlayMp3(mp3, true);
    // The text lasts two seconds, so a return within 1.5 s can only mean that it was cut short.
    EXPECT_LT(TClock::now() - waitStart, 1500ms);
    EXPECT_FALSE(Player.IsPlaying());
    // Gives audio already on its way to the sink time to drain before silence is measured.
    std::this_thread::sleep_for(200ms);
    const auto after = TClock::now();
    std::this_thread::sleep_for(300ms);
    EXPECT_LT(monitor.PeakSince(after), Loud) << "the audio text went on after Escape";
}

} // namespace
