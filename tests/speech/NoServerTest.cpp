// Without a sound server, or with one that never answers, every sound and voice falls silent
// and nothing waits. The mixer is one per process, so each case runs in a child process of this
// test program with its own PULSE_SERVER.
#include "FakeSound.h"
#include "KwSound.h"
#include "LinuxSpeechPlatform.h"
#include "LiveSupport.h"
#include "Sapi5_4.h"

#include <QLocalServer>
#include <QProcess>
#include <chrono>

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int RunChild(const QString &pulseServer)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), pulseServer);
    env.insert(QStringLiteral("TW_SOUND_CHILD"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SoundChild.*")});
    // The frozen server below only answers to our event loop, so keep it running.
    tw::test::waitUntil([&] { return p.state() == QProcess::NotRunning; }, 60000);
    return p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(SoundWithoutServer, NoServerMeansSilenceAtOnce)
{
    QTemporaryDir dir;
    EXPECT_EQ(RunChild(QStringLiteral("unix:") + dir.filePath(QStringLiteral("none"))), 0);
}

TEST(SoundWithoutServer, FrozenServerNeverBlocksTheCaller)
{
    QTemporaryDir dir;
    QLocalServer frozen; // accepts connections and never says a word
    ASSERT_TRUE(frozen.listen(dir.filePath(QStringLiteral("frozen"))));
    EXPECT_EQ(RunChild(QStringLiteral("unix:") + frozen.fullServerName()), 0);
}

TEST(SoundChild, EverythingReturnsAtOnce)
{
    if (qEnvironmentVariableIsEmpty("TW_SOUND_CHILD"))
        GTEST_SKIP() << "runs as a child of SoundWithoutServer";
    TFakeKeyState keys;
    auto player = NewLinuxMediaPlayer();
    TKwSound sound(LinuxSoundOutput(), *player, keys, tw::test::sourceDir() + QStringLiteral("/data/Sounds"));
    TEinstellungen e;
    EinstellungenVorgaben(e);
    e.SoundsWiedergebenS = true;
    e.SoundsArr.fill(true);
    e.Mp3TextS = true;
    sound.SetEinstellungen(&e);
    const QDir texts(tw::test::sourceDir() + QStringLiteral("/data/Mp3Texte"));
    const QString mp3 = texts.filePath(texts.entryList({QStringLiteral("*.mp3")}).value(0));

    const auto start = TClock::now();
    sound.Ton(sTyping, false);
    sound.Ton(sFertig, true);
    sound.PlayMp3(mp3, true);
    LinuxSoundOutput().Beep();
    TSapi5_4 voice(LinuxSpeechPlatform().NativeVoice);
    voice.Speak(QStringLiteral("Hallo"), 0); // synchronous: would wait for the end of speech
    voice.Speak(QStringLiteral("Hallo"), SpfAsync);
    EXPECT_LT(TClock::now() - start, 1500ms);
    EXPECT_FALSE(player->IsPlaying());
}

} // namespace
