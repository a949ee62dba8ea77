#include "AudioMixer.h"
#include "FakeScreenReaders.h"
#include "KwSpeech.h"
#include "LinuxSpeechPlatform.h"
#include "LiveSupport.h"
#include "OrcaServices.h"
#include "ScreenReaderDriverOrca.h"
#include "SinkMonitor.h"

#include <QFile>
#include <QFileInfo>


namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;
constexpr int Loud = 1000;
const QString Satz = QStringLiteral("Der Hund bellt im Garten, und die Katze schläft auf dem warmen Sofa.");

bool SoundServerUp()
{
    return !qEnvironmentVariableIsEmpty("PULSE_SERVER") && kwaudio::TAudioMixer::Instance().WaitConnected(3000);
}
bool SpeechServiceUp()
{
    return !qEnvironmentVariableIsEmpty("SPEECHD_ADDRESS");
}

// Waits for the background voice listing of the speech service.
QStringList ClassicTokens(TSapi5_1 &b)
{
    QStringList tokens;
    tw::test::waitUntil([&] { return !(tokens = b.Tokens()).isEmpty(); }, 60000); // seconds on a busy machine
    return tokens;
}

struct SpeechLive : ::testing::Test
{
    tw::test::TSinkLock Lock;
};

TEST_F(SpeechLive, NativeVoicesListGermanAndSpeakIntoOurOutput)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    TSapi5_4 voice(LinuxSpeechPlatform().NativeVoice);
    const QStringList tokens = voice.Tokens();
    EXPECT_GT(tokens.size(), 50);
    EXPECT_TRUE(tokens.contains(QStringLiteral("German (de)")));
    EXPECT_EQ(voice.TokenDescription(), "German (de)") << "German is the default";

    std::vector<int> ends;
    voice.SetOnEndStream([&](const void *, int stream, const QVariant &) { ends.push_back(stream); });
    TSinkMonitor monitor;
    ASSERT_TRUE(monitor.Ok());
    const auto start = TClock::now();
    const int stream = voice.Speak(QStringLiteral("Hallo, wie geht es dir?"), SpfAsync);
    EXPECT_GT(stream, 0);
    ASSERT_TRUE(tw::test::waitUntil([&] { return !ends.empty(); }, 10000)) << "no end report";
    EXPECT_EQ(ends, std::vector<int>{stream});
    EXPECT_GT(monitor.PeakSince(start), Loud);
}

TEST_F(SpeechLive, NativeStopCutsSpeechOff)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    TSinkMonitor monitor;
    ASSERT_TRUE(monitor.Ok());
    TSapi5_4 voice(LinuxSpeechPlatform().NativeVoice);
    voice.Speak(Satz, SpfAsync);
    tw::test::waitUntil([] { return false; }, 600);
    EXPECT_GT(monitor.PeakSince(TClock::now() - 300ms), Loud) << "speaking before the stop";
    voice.Stop();
    tw::test::waitUntil([] { return false; }, 150);
    const auto after = TClock::now();
    tw::test::waitUntil([] { return false; }, 700);
    EXPECT_LT(monitor.PeakSince(after), Loud);
}

TEST_F(SpeechLive, ClassicVoicesComeFromTheSpeechService)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    TW_REQUIRE_SERVICE(SpeechServiceUp(), "speech-dispatcher");
    TSapi5_1 voice(LinuxSpeechPlatform().AutomationVoice);
    const QStringList tokens = ClassicTokens(voice);
    TW_REQUIRE_SERVICE(!tokens.isEmpty(), "speech-dispatcher voice list");
    EXPECT_TRUE(tokens.contains(QStringLiteral("German (de)")));
    const int german = voice.FindDescriptionInTokensIndex(QStringLiteral("german (DE)"));
    ASSERT_GE(german, 0);
    voice.SetTokenIndex(german);
    EXPECT_EQ(voice.TokenIndex(), german);

    std::vector<int> ends;
    voice.SetOnEndStream([&](const void *, int stream, const QVariant &) { ends.push_back(stream); });
    TSinkMonitor monitor;
    ASSERT_TRUE(monitor.Ok());
    const auto start = TClock::now();
    const int stream = voice.Speak(QStringLiteral("Guten Morgen"), SpfAsync);
    EXPECT_GT(stream, 0);
    ASSERT_TRUE(tw::test::waitUntil([&] { return !ends.empty(); }, 10000)) << "no end report";
    EXPECT_EQ(ends.back(), stream);
    EXPECT_GT(monitor.PeakSince(start), Loud);

    // Stop cuts a long sentence off.
    voice.Speak(Satz, SpfAsync);
    tw::test::waitUntil([] { return false; }, 800);
    voice.Stop();
    tw::test::waitUntil([] { return false; }, 600); // the service's own module and buffers
    const auto after = TClock::now();
    tw::test::waitUntil([] { return false; }, 700);
    EXPECT_LT(monitor.PeakSince(after), Loud);
}

TEST_F(SpeechLive, FacadeSpeaksWithAStoredDescription)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    TSpeech speech(false, LinuxSpeechPlatform());
    // Both bindings offer "German (de)"; the speech service's list may still be loading.
    const TNrIndex native = speech.FindDescriptionInTokensNrIndex(QStringLiteral("German (de)"));
    EXPECT_GE(native.Nr, 1);
    speech.SetTokenNrIndex(native);
    EXPECT_EQ(speech.TokenDescription(), "German (de)");
    TSinkMonitor monitor;
    ASSERT_TRUE(monitor.Ok());
    const auto start = TClock::now();
    speech.Speak(QStringLiteral("Eins, zwei, drei"), true);
    tw::test::waitUntil([&] { return monitor.PeakSince(start) > Loud; }, 5000);
    EXPECT_GT(monitor.PeakSince(start), Loud);
    speech.Stop();
}

TEST(BrailleLive, OrcaDriverWritesToTheDisplay)
{
    const QString log = qEnvironmentVariable("TW_BRAILLE_LOG");
    TW_REQUIRE_SERVICE(!log.isEmpty() && !qEnvironmentVariableIsEmpty("BRLAPI_HOST"), "brltty");
    TFakeScreenReaderProbe probe;
    probe.Running = true;
    TSpeechdService speechService;
    TBrlapiDisplay display;
    TScreenReaderDriverOrca orca(QStringLiteral("Orca"), true, true, probe, speechService, display);
    EXPECT_TRUE(orca.Braille(QStringLiteral("Hallo Welt")));
    const auto shown = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("Hallo Welt");
    };
    EXPECT_TRUE(tw::test::waitUntil(shown, 5000)) << "the virtual display did not show the text";
}

// Orca keeps the display for its focus and text: while it runs, nothing of ours takes it.
TEST(BrailleLive, NothingIsWrittenBesideOrca)
{
    TBrlapiDisplay beiOrca([] { return true; });
    EXPECT_FALSE(beiOrca.Write(QStringLiteral("Stimmen")));
}

TEST(BrailleLive, MissingServicesAreGivenUpFast)
{
    const QByteArray host = qgetenv("BRLAPI_HOST");
    // A host number above the ones the test services use, whose socket does not exist.
    int free = 100;
    while (QFileInfo::exists(QStringLiteral("/var/lib/BrlAPI/%1").arg(free)))
        ++free;
    TSpeechdService speechService;
    TBrlapiDisplay display;
    qputenv("BRLAPI_HOST", ":" + QByteArray::number(free));
    EXPECT_FALSE(display.Write(QStringLiteral("x")));
    EXPECT_FALSE(display.Write(QStringLiteral("x")));
    qputenv("BRLAPI_HOST", host);
}

} // namespace
