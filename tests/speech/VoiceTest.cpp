/*
 * Checks the two voice bindings, TSapi5_1 and TSapi5_4, against a scripted TFakeVoiceState that
 * records each platform call in its Log. Both turn the platform's voices into a sorted list whose
 * positions serve as indexes, and give neutral values when no voice object exists. TSapi5_4 also
 * reports the start and end of speech itself: a waiting thread per asynchronous utterance notices
 * completion, while a stop or synchronous purge reports at once. The tests therefore mix direct
 * checks with timed waits that let late reports arrive or prove that none does.
 */
#include "FakeVoices.h"
#include "LiveSupport.h"
#include "Sapi5_1.h"
#include "Sapi5_4.h"

#include <gtest/gtest.h>

namespace {

using TVoices = std::vector<TFakeVoiceState::TVoice>;

// Sender tells the two kinds of end report apart: the binding's own address for one made at once,
// null for one that comes from a waiting thread.
struct EndReport
{
    const void *Sender;
    int Stream;
};

TEST(Sapi5_1, TokensAreSortedAndCarryTheirPositions)
{
    TFakeVoiceState s;
    s.Voices = {{"z", "Zora"}, {"a", "anna"}, {"b", "Bernd"}, {"a2", "ANNA"}};
    TSapi5_1 b(FakeAutomationVoiceFactory(s));
    // Sorting ignores case and keeps equal names in platform order, so "anna" stays before "ANNA".
    EXPECT_EQ(b.Tokens(), (QStringList{"anna", "ANNA", "Bernd", "Zora"}));
    b.SetTokenIndex(2);
    // A new voice is followed by the kept rate and volume, here still the defaults 0 and 80.
    EXPECT_EQ(s.Log, (QStringList{"voice b", "rate 0", "volume 80"}));
    EXPECT_EQ(b.TokenDescription(), "Bernd");
    EXPECT_EQ(b.TokenIndex(), 2);
    // Same description twice (ignoring case): the first position wins.
    b.SetTokenIndex(1);
    EXPECT_EQ(b.TokenDescription(), "ANNA");
    EXPECT_EQ(b.TokenIndex(), 0);
    EXPECT_EQ(b.FindDescriptionInTokensIndex("zORA"), 3);
    EXPECT_EQ(b.FindDescriptionInTokensIndex(""), -1);
    EXPECT_EQ(b.FindDescriptionInTokensIndex("Zora "), -1);
    s.Log.clear();
    b.SetTokenIndex(-1);
    // With four voices the last valid index is 3; an index outside the list makes no platform call
    // and leaves the voice alone.
    b.SetTokenIndex(4);
    EXPECT_TRUE(s.Log.isEmpty());
    EXPECT_EQ(b.TokenDescription(), "ANNA");
}

TEST(Sapi5_1, AnyFailingCallEmptiesTheWholeList)
{
    TFakeVoiceState s;
    s.Voices = {{"a", "Anna"}, {"b", "Bernd"}};
    // Only the second description fails, yet Anna is not found either: the binding does not offer
    // a partial list.
    s.FailDescriptionAt = 1;
    TSapi5_1 b(FakeAutomationVoiceFactory(s));
    EXPECT_TRUE(b.Tokens().isEmpty());
    EXPECT_EQ(b.FindDescriptionInTokensIndex("Anna"), -1);
    s.FailDescriptionAt = -1;
    s.FailEnumeration = true;
    EXPECT_TRUE(b.Tokens().isEmpty());
}

TEST(Sapi5_1, NoSpeechServiceGivesNeutralValues)
{
    TFakeVoiceState s;
    s.Installed = false;
    TSapi5_1 b(FakeAutomationVoiceFactory(s));
    EXPECT_TRUE(b.Tokens().isEmpty());
    EXPECT_EQ(b.Speak("Hallo", SpfAsync), 0);
    EXPECT_EQ(b.Rate(), 0);
    EXPECT_EQ(b.Volume(), 0);
    EXPECT_EQ(b.TokenDescription(), "");
    EXPECT_EQ(b.TokenIndex(), -1);
    b.Stop();
    b.SetRate(3);
    EXPECT_TRUE(s.Log.isEmpty());
}

TEST(Sapi5_1, RateAndVolumeAreKeptOnlyWithACurrentVoice)
{
    TFakeVoiceState s;
    s.Voices = {{"a", "Anna"}, {"b", "Bernd"}};
    s.Current = -1;
    TSapi5_1 b(FakeAutomationVoiceFactory(s));
    b.SetRate(7);
    b.SetVolume(30);
    EXPECT_EQ(b.Rate(), 0);
    // The 7 and 30 set without a current voice were dropped, so the defaults are applied here.
    b.SetTokenIndex(1);
    EXPECT_EQ(s.Log, (QStringList{"voice b", "rate 0", "volume 80"})) << "ignored values are not kept";
    b.SetRate(-4);
    b.SetVolume(55);
    EXPECT_EQ(b.Rate(), -4);
    EXPECT_EQ(b.Volume(), 55);
    s.Log.clear();
    b.SetTokenIndex(0);
    EXPECT_EQ(s.Log, (QStringList{"voice a", "rate -4", "volume 55"}));
    s.Log.clear();
    // 0x11 appears as 17 in the log.
    EXPECT_EQ(b.Speak("Hallo", 0x11), 1) << "flags are passed unchanged";
    b.Stop();
    EXPECT_EQ(s.Log, (QStringList{"speak Hallo 17", "speak  2"}));
}

struct Sapi5_4Fixture : ::testing::Test
{
    TFakeVoiceState S;
    std::vector<EndReport> Ends;
    int Starts = 0;
    // Declared last so that it is destroyed first, while the fake and the vector its handlers
    // write to still exist.
    std::unique_ptr<TSapi5_4> B;

    void SetUp() override
    {
        // The entry with an empty id stands for a null token and is skipped; "x" has a token but
        // no description and is listed as an empty string. The sorted list is "", "hedda",
        // "Markus", so index 1 is hedda.
        S.Voices = {{"m", "Markus"}, {"", {}}, {"h", "hedda"}, {"x", std::nullopt}};
        B = std::make_unique<TSapi5_4>(FakeNativeVoiceFactory(S));
        B->SetOnEndStream([this](const void *sender, int stream, const QVariant &) {
            Ends.push_back({sender, stream});
        });
        B->SetOnStartStream([this](const void *, int stream, const QVariant &) {
            EXPECT_EQ(stream, 0);
            ++Starts;
        });
    }
    // The condition is never true, so this waits the full time; tests use it to show that no
    // further report comes.
    void Pump(int ms = 100)
    {
        tw::test::waitUntil([] { return false; }, ms);
    }
};

TEST_F(Sapi5_4Fixture, NullTokensAreSkippedAndMissingDescriptionsListedEmpty)
{
    EXPECT_EQ(B->Tokens(), (QStringList{"", "hedda", "Markus"}));
    B->SetTokenIndex(1);
    EXPECT_EQ(B->TokenDescription(), "hedda");
    EXPECT_EQ(S.Log.first(), "voice h");
    S.Volume = 65535;
    EXPECT_EQ(B->Volume(), 65535) << "the native volume is a 16-bit unsigned value";
}

TEST_F(Sapi5_4Fixture, TwoUtterancesGiveOneEndReportWithTheSecondStream)
{
    const int first = B->Speak("eins", SpfAsync);
    const int second = B->Speak("zwei", SpfAsync);
    EXPECT_EQ(Starts, 2);
    Pump(50);
    EXPECT_TRUE(Ends.empty());
    // One completion ends both waits, but just the latest utterance is reported.
    S.FinishSpeaking();
    EXPECT_TRUE(tw::test::waitUntil([&] { return !Ends.empty(); }, 2000));
    Pump(100);
    ASSERT_EQ(Ends.size(), 1u);
    EXPECT_NE(first, second);
    EXPECT_EQ(Ends[0].Stream, second);
    EXPECT_EQ(Ends[0].Sender, nullptr);
    // The next utterance frees the threads whose reports have run.
    B->Speak("drei", SpfAsync);
    EXPECT_EQ(B->WaitThreadCount(), 1);
}

TEST_F(Sapi5_4Fixture, StopReportsAtOnceAndDropsTheStaleReport)
{
    B->Speak("eins", SpfAsync);
    B->Stop();
    ASSERT_EQ(Ends.size(), 1u);
    EXPECT_EQ(Ends[0].Sender, B.get());
    EXPECT_EQ(S.Log.last(), "speak  2");
    Pump(150); // the purge ended the speech; the waiting thread's report must be dropped
    EXPECT_EQ(Ends.size(), 1u);
}

TEST_F(Sapi5_4Fixture, SynchronousPurgeSpeakReportsAtOnce)
{
    // Without SpfAsync the text is finished when Speak() returns, so the end is reported inside
    // the call and no start is.
    const int n = B->Speak("sofort", SpfPurge);
    ASSERT_EQ(Ends.size(), 1u);
    EXPECT_EQ(Ends[0].Stream, n);
    EXPECT_EQ(Ends[0].Sender, B.get());
    EXPECT_EQ(Starts, 0);
    B->Speak("", 0);
    EXPECT_EQ(Ends.size(), 1u) << "no report for an empty text";
}

TEST_F(Sapi5_4Fixture, DestructionWhileSpeakingPurgesAndDeliversNothing)
{
    B->Speak("lang", SpfAsync);
    B->Speak("länger", SpfAsync);
    // Two waits are pending here. The purge ends the speech they depend on, and their reports must
    // not reach handlers on behalf of a binding that is gone.
    B.reset(); // returns although the voice never signals completion by itself
    EXPECT_EQ(S.Log.last(), "speak  2");
    Pump(100);
    EXPECT_TRUE(Ends.empty());
}

TEST_F(Sapi5_4Fixture, WithoutCompleteEventNoEndReportFollows)
{
    S.HasCompleteEvent = false;
    // Speaking still works and returns a stream number, but with nothing to wait on no thread is
    // started.
    EXPECT_GT(B->Speak("eins", SpfAsync), 0);
    S.FinishSpeaking();
    Pump(100);
    EXPECT_TRUE(Ends.empty());
    EXPECT_EQ(B->WaitThreadCount(), 0);
}

TEST(Sapi5_4, NoVoiceObjectMeansNothingAtAll)
{
    TFakeVoiceState s;
    s.Installed = false;
    int ends = 0;
    TSapi5_4 b(FakeNativeVoiceFactory(s));
    b.SetOnEndStream([&](const void *, int, const QVariant &) { ++ends; });
    EXPECT_EQ(b.Speak("x", SpfAsync), 0);
    // With a voice object Stop() reports an end at once; without one even that report is left out.
    b.Stop();
    EXPECT_TRUE(b.Tokens().isEmpty());
    EXPECT_EQ(ends, 0);
}

} // namespace
