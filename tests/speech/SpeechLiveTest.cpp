#include "AudioMixer.h"
#include "FakeScreenReaders.h"
#include "KwSpeech.h"
#include "LinuxSpeechPlatform.h"
#include "LiveSupport.h"
#include "OrcaServices.h"
#include "ScreenReaderDriverOrca.h"
#include "SinkMonitor.h"
#include "SpeechdVoice.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSet>
#include <QTemporaryDir>

#include <QFile>
#include <QFileInfo>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;
constexpr int Loud = 1000;
const QString Satz = QStringLiteral("Der Hund bellt im Garten, und die Katze schläft auf dem warmen Sofa.");
// About a quarter of a minute of speech: falling quiet within a few seconds of a stop proves the stop.
const QString LangerSatz = Satz + u' ' + Satz + u' ' + Satz;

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
    ASSERT_TRUE(tw::test::waitUntil([&] { return voice.VoicesListed(); }, 30000)) << "espeak-ng never ready";
    const QStringList tokens = voice.Tokens();
    EXPECT_GT(tokens.size(), 50);
    EXPECT_TRUE(tokens.contains(QStringLiteral("German (de, espeak-ng)")));
    EXPECT_EQ(voice.TokenDescription(), "German (de, espeak-ng)") << "German is the default";

    std::vector<int> ends;
    voice.SetOnEndStream([&](const void *, int stream, const QVariant &) { ends.push_back(stream); });
    TSinkMonitor monitor;
    ASSERT_TRUE(monitor.Ok());
    const auto start = TClock::now();
    const int stream = voice.Speak(QStringLiteral("Hallo, wie geht es dir?"), SpfAsync);
    EXPECT_GT(stream, 0);
    ASSERT_TRUE(tw::test::waitUntil([&] { return !ends.empty(); }, 30000)) << "no end report";
    EXPECT_EQ(ends, std::vector<int>{stream});
    EXPECT_GT(monitor.PeakSince(start), Loud);
}

TEST_F(SpeechLive, NativeStopCutsSpeechOff)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    TSinkMonitor monitor;
    ASSERT_TRUE(monitor.Ok());
    ASSERT_TRUE(monitor.WaitQuiet(Loud)) << "the test sink never fell quiet";
    TSapi5_4 voice(LinuxSpeechPlatform().NativeVoice);
    ASSERT_TRUE(tw::test::waitUntil([&] { return voice.VoicesListed(); }, 30000)) << "espeak-ng never ready";
    const auto start = TClock::now();
    voice.Speak(LangerSatz, SpfAsync);
    ASSERT_TRUE(tw::test::waitUntil([&] { return monitor.PeakSince(start) > Loud; }, 10000)) << "never spoke";
    voice.Stop();
    // A loaded machine may take a moment to drain what was already sent to the sound server.
    EXPECT_TRUE(monitor.WaitQuiet(Loud, 700, 5000)) << "speech went on after the stop";
}

TEST_F(SpeechLive, ClassicVoicesComeFromTheSpeechService)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    TW_REQUIRE_SERVICE(SpeechServiceUp(), "speech-dispatcher");
    TSapi5_1 voice(LinuxSpeechPlatform().AutomationVoice);
    const QStringList tokens = ClassicTokens(voice);
    TW_REQUIRE_SERVICE(!tokens.isEmpty(), "speech-dispatcher voice list");
    EXPECT_TRUE(tokens.contains(QStringLiteral("German (de, speech-dispatcher)")));
    const int german = voice.FindDescriptionInTokensIndex(QStringLiteral("german (DE, Speech-Dispatcher)"));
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
    ASSERT_TRUE(tw::test::waitUntil([&] { return !ends.empty(); }, 30000)) << "no end report";
    EXPECT_EQ(ends.back(), stream);
    EXPECT_GT(monitor.PeakSince(start), Loud);

    // Stop cuts a long sentence off.
    const auto langStart = TClock::now();
    voice.Speak(LangerSatz, SpfAsync);
    ASSERT_TRUE(tw::test::waitUntil([&] { return monitor.PeakSince(langStart) > Loud; }, 10000)) << "never spoke";
    voice.Stop();
    // The service's own module and buffers drain first; the whole text would take many seconds.
    EXPECT_TRUE(monitor.WaitQuiet(Loud, 700, 5000)) << "speech went on after the stop";
}

TEST_F(SpeechLive, FacadeSpeaksWithAStoredDescription)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    TSpeech speech(false, LinuxSpeechPlatform());
    ASSERT_TRUE(tw::test::waitUntil([&] { return speech.VoicesListed(); }, 60000));
    // Stored by an earlier version, which both families would have described alike.
    const TNrIndex german = speech.FindDescriptionInTokensNrIndex(QStringLiteral("German (de)"));
    EXPECT_GE(german.Nr, 1);
    speech.SetTokenNrIndex(german);
    EXPECT_TRUE(speech.TokenDescription().startsWith(QStringLiteral("German (de, ")))
        << speech.TokenDescription().toStdString();
    TSinkMonitor monitor;
    ASSERT_TRUE(monitor.Ok());
    const auto start = TClock::now();
    speech.Speak(QStringLiteral("Eins, zwei, drei"), true);
    tw::test::waitUntil([&] { return monitor.PeakSince(start) > Loud; }, 5000);
    EXPECT_GT(monitor.PeakSince(start), Loud);
    speech.Stop();
}

// A speech service that accepts connections and never answers costs the caller nothing: every
// call waits on the service's own queue. A call made on the caller's thread would hang here.
TEST(SpeechdHung, CallsNeverWaitForTheService)
{
    TSpeechdVoice::PrepareVoiceList(); // this process's list comes from the real service, if any
    QTemporaryDir dir;
    // Kept open until the process is gone: calls still waiting on it would otherwise fail inside
    // libspeechd's handshake while the process ends, and libspeechd leaks a little then.
    static QLocalServer *hung = new QLocalServer;
    ASSERT_TRUE(hung->listen(dir.filePath(QStringLiteral("speechd.sock"))));
    const QByteArray address = qgetenv("SPEECHD_ADDRESS");
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + hung->fullServerName().toUtf8());
    {
        TSpeechdService reader;
        EXPECT_FALSE(reader.Cancel()) << "nothing of ours to cancel, nothing asked";
        EXPECT_TRUE(reader.Say(QStringLiteral("Hallo"), true));
        for (int i = 0; i < 2 * TCallQueue::MaxWaiting; ++i) // a long session of skipped lines
            reader.Cancel();

        TSpeechdVoice voice;
        voice.SetRate(3);
        voice.SetVolume(50);
        EXPECT_GT(voice.Speak(QStringLiteral("Hallo"), SpfAsync), 0);
        voice.Speak(QString(), SpfPurge);
        EXPECT_FALSE(voice.CallsDone()) << "the calls wait for the service, not the caller";
    }
    qputenv("SPEECHD_ADDRESS", address);
}

// A service that greets and then closes the connection when asked who we are (it ended just
// then): the voice gives that connection up instead of reading a reply that never came.
TEST(SpeechdHung, AConnectionLostAfterTheGreetingIsGivenUp)
{
    QTemporaryDir dir;
    QLocalServer gone;
    ASSERT_TRUE(gone.listen(dir.filePath(QStringLiteral("speechd.sock"))));
    int askedWhoWeAre = 0;
    QObject::connect(&gone, &QLocalServer::newConnection, [&] {
        while (QLocalSocket *s = gone.nextPendingConnection())
            QObject::connect(s, &QLocalSocket::readyRead, s, [s, &askedWhoWeAre] {
                while (s->canReadLine()) {
                    if (s->readLine().startsWith("HISTORY GET CLIENT_ID")) {
                        ++askedWhoWeAre;
                        s->disconnectFromServer();
                        return;
                    }
                    s->write("208 OK\r\n");
                }
            });
    });
    const QByteArray address = qgetenv("SPEECHD_ADDRESS");
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + gone.fullServerName().toUtf8());
    {
        TSpeechdVoice voice;
        voice.Speak(QStringLiteral("Hallo"), SpfAsync);
        EXPECT_TRUE(tw::test::waitUntil([&] { return askedWhoWeAre > 0 && voice.CallsDone(); }, 60000));
    }
    qputenv("SPEECHD_ADDRESS", address);
}

// Voices of the two families carry their family in the description; the former description
// (without it) still finds the voice.
TEST_F(SpeechLive, FamiliesAreToldApartAndFormerDescriptionsResolve)
{
    TW_REQUIRE_SERVICE(SoundServerUp(), "PulseAudio");
    TW_REQUIRE_SERVICE(SpeechServiceUp(), "speech-dispatcher");
    TSpeech speech(false, LinuxSpeechPlatform());
    ASSERT_TRUE(tw::test::waitUntil([&] { return speech.VoicesListed(); }, 60000));
    const QStringList tokens = speech.Tokens();
    ASSERT_TRUE(tokens.contains(QStringLiteral("German (de, speech-dispatcher)")));
    ASSERT_TRUE(tokens.contains(QStringLiteral("German (de, espeak-ng)")));
    EXPECT_EQ(tokens.size(), QSet<QString>(tokens.begin(), tokens.end()).size()) << "no description twice";
    // German voices first: every German one comes before the first other one.
    const auto german = [](const QString &t) { return t.contains(QLatin1String("(de")); };
    const auto firstOther = std::find_if_not(tokens.begin() + 1, tokens.end(), german);
    EXPECT_GT(firstOther - tokens.begin(), 2);
    EXPECT_TRUE(std::none_of(firstOther, tokens.end(), german));

    EXPECT_EQ(speech.FindDescriptionInTokensNrIndex(QStringLiteral("German (de)")).Nr, 1) << "speech-dispatcher first";
    EXPECT_EQ(speech.FindDescriptionInTokensNrIndex(QStringLiteral("German (de, espeak-ng)")).Nr, 2);
    const TNrIndex finnish = speech.FindDescriptionInTokensNrIndex(QStringLiteral("Finnish (fi)"));
    ASSERT_GE(finnish.Nr, 1);
    speech.SetTokenNrIndex(finnish);
    EXPECT_TRUE(speech.TokenDescription().startsWith(QStringLiteral("Finnish (fi, ")))
        << speech.TokenDescription().toStdString();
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
