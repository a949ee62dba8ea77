/*
 * Exercises TSpeech, which puts a screen reader, the classic voices and the native voices behind
 * one list and one set of calls, with fakes in place of real services. An output is named by a
 * pair: Nr 0 is the screen reader, 1 the classic family, 2 the native one; the second number is
 * the position in that family's own sorted list, or -1 for none. The fixture wires the fakes into
 * a TSpeechPlatform, and each test builds a TSpeech from it, drives it and reads the fakes' logs.
 */
#include "FakeScreenReaders.h"
#include "FakeVoices.h"
#include "KwSpeech.h"

#include <gtest/gtest.h>

namespace {

// The platform holds pointers and factories that refer to these fakes, so they must outlive the
// TSpeech that each test creates as a local.
struct Facade : ::testing::Test
{
    TFakeVoiceState Classic, Native;
    TFakeScreenReaderProbe Probe;
    TFakeSpeechService ReaderSpeech;
    TFakeBrailleDisplay Display;
    TSpeechPlatform Platform;

    void SetUp() override
    {
        // Positions here are not list positions: c-hedda stands first but sorts behind Anna, so it
        // is {1, 1} in the tests below.
        Classic.Voices = {{"c-hedda", "Microsoft Hedda"}, {"c-anna", "Anna"}};
        Native.Voices = {{"n-katja", "Microsoft Katja"}, {"n-hedda", "Microsoft Hedda"}, {"n-zo", "Zoe"}};
        Platform.AutomationVoice = FakeAutomationVoiceFactory(Classic);
        Platform.NativeVoice = FakeNativeVoiceFactory(Native);
        Platform.ScreenReaderProbe = &Probe;
        Platform.ScreenReaderSpeech = &ReaderSpeech;
        Platform.BrailleDisplay = &Display;
    }
};

TEST_F(Facade, MergedListKeepsOrderAndDuplicates)
{
    TSpeech speech(false, Platform);
    // Has to stand before the first Tokens() call, since listing the voices needs the voice
    // objects.
    EXPECT_EQ(Classic.Creations + Native.Creations, 0) << "no platform call before first use";
    EXPECT_EQ(speech.Tokens(), (QStringList{"ScreenReader (JAWS/NVDA)", "Anna", "Microsoft Hedda", "Microsoft Hedda",
                                            "Microsoft Katja", "Zoe"}));
    // True as the first argument leaves the screen reader entry out, so the list starts with a
    // voice.
    TSpeech onlySapi(true, Platform);
    EXPECT_EQ(onlySapi.Tokens().first(), "Anna");
    Classic.Voices.clear();
    Native.Voices.clear();
    EXPECT_EQ(speech.Tokens(), QStringList{"ScreenReader (JAWS/NVDA)"}) << "re-read at every call";

    // Declared before noVoices so that it is destroyed after it; the factories below refer to it.
    TFakeVoiceState none;
    none.Installed = false;
    Platform.AutomationVoice = FakeAutomationVoiceFactory(none);
    Platform.NativeVoice = FakeNativeVoiceFactory(none);
    TSpeech noVoices(true, Platform);
    EXPECT_TRUE(noVoices.Tokens().isEmpty());
}

TEST_F(Facade, ResolvingDescriptions)
{
    TSpeech speech(false, Platform);
    struct Case
    {
        QString Description;
        TNrIndex Expected;
    };
    // A description that matches nothing, the empty one included, falls back to the screen reader,
    // {0, -1}. Case is ignored but accents are not: "Zoë" does not find "Zoe". Native voices sort
    // to Hedda 0, Katja 1, Zoe 2, hence {2, 2}.
    const Case cases[] = {
        {"", {0, -1}},
        {"screenreader (jaws/nvda)", {0, -1}},
        {"SCREENREADER (JAWS/NVDA)", {0, -1}},
        {"anna", {1, 0}},
        {"microsoft HEDDA", {1, 1}}, // offered by both: the classic voice wins
        {"Zoe", {2, 2}},
        {"Zoë", {0, -1}},
        {"Nicht installiert", {0, -1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(speech.FindDescriptionInTokensNrIndex(c.Description), c.Expected) << c.Description.toStdString();
}

TEST_F(Facade, ChoosingTheOutput)
{
    TSpeech speech(false, Platform);
    // There is no output 3, so the pair ends up as {-1, -1}, the silent state with an empty
    // description.
    speech.SetTokenNrIndex({3, 5});
    EXPECT_EQ(speech.TokenNrIndex(), (TNrIndex{-1, -1}));
    EXPECT_EQ(speech.TokenDescription(), "");
    // The screen reader has no voices to index, so the 7 is dropped and reads back as -1.
    speech.SetTokenNrIndex({0, 7});
    EXPECT_EQ(speech.TokenNrIndex(), (TNrIndex{0, -1}));
    EXPECT_EQ(speech.TokenDescription(), "ScreenReader (JAWS/NVDA)");

    // Rate and volume go to both families even while the screen reader is chosen. Rate() asks the
    // chosen output and gives 0, yet the 4 is there once a native voice is selected below.
    speech.SetRate(4);
    speech.SetVolume(60);
    EXPECT_EQ(speech.Rate(), 0) << "the screen reader has no rate";
    EXPECT_TRUE(Classic.Log.contains("rate 4"));
    EXPECT_TRUE(Native.Log.contains("volume 60"));

    speech.SetTokenNrIndex({2, 0});
    EXPECT_EQ(speech.TokenNrIndex(), (TNrIndex{2, 0}));
    EXPECT_EQ(speech.TokenDescription(), "Microsoft Hedda");
    EXPECT_EQ(speech.Rate(), 4);
    EXPECT_EQ(speech.Volume(), 60);
    // An index outside the list changes nothing; the read-back keeps the current voice.
    speech.SetTokenNrIndex({1, 9});
    EXPECT_EQ(speech.TokenNrIndex(), (TNrIndex{1, 1}));
    // With no current voice in the fake there is nothing to find in the list, so only the family
    // number survives.
    Classic.Current = -1;
    speech.SetTokenNrIndex({1, 9});
    EXPECT_EQ(speech.TokenNrIndex(), (TNrIndex{1, -1})) << "Nr stays although no entry matches";
}

TEST_F(Facade, SpeakingThroughEachOutput)
{
    TSpeech speech(false, Platform);
    speech.Speak("still", true); // silent at creation
    EXPECT_TRUE(Classic.Log.isEmpty());

    speech.SetTokenNrIndex({1, 0});
    // Choosing a voice logs its own calls; clearing them leaves just the speech calls to compare.
    Classic.Log.clear();
    speech.Speak("eins", false);
    speech.Speak("zwei", true);
    speech.Stop();
    // Entries read "speak", text, flags: 1 is asynchronous, 2 is purge with an empty text. "eins"
    // is queued without a purge, "zwei" is preceded by one because its second argument is true,
    // and Stop() adds the last.
    EXPECT_EQ(Classic.Log, (QStringList{"speak eins 1", "speak  2", "speak zwei 1", "speak  2"}));

    speech.SetTokenNrIndex({0, -1});
    Probe.Running = true;
    speech.Speak("Leser", true);
    speech.Stop();
    EXPECT_EQ(ReaderSpeech.Log, (QStringList{"say Leser 1", "cancel"}));
}

TEST_F(Facade, StreamHandlersGoToBothBindings)
{
    TSpeech speech(false, Platform);
    int calls = 0;
    speech.SetOnEndStream([&](const void *, int, const QVariant &) { ++calls; });
    // The getter asks the chosen output, so it is empty here although both families have already
    // received the handler.
    EXPECT_FALSE(speech.OnEndStream()) << "silent: no binding named";
    speech.SetTokenNrIndex({2, 0});
    ASSERT_TRUE(speech.OnEndStream());
    // The native binding reports the end from within Stop(), so calls is 1 without any waiting.
    speech.Stop();
    EXPECT_EQ(calls, 1);
    speech.SetTokenNrIndex({1, 0});
    ASSERT_TRUE(speech.OnEndStream());
    ASSERT_TRUE(Classic.OnEnd) << "the classic binding hands it to its voice object";
}

// German voices of both families come first, each family in its own order; the rest follows.
TEST_F(Facade, GermanVoicesLeadTheMergedList)
{
    // The third field is the language. "de", "de-AT" and "gmw/de" count as German; an empty
    // language does not.
    Classic.Voices = {{"c-zh", "Chinese (zh, sd)", "zh"},
                      {"c-de", "German (de, sd)", "de"},
                      {"c-at", "Austrian (de-AT, sd)", "de-AT"},
                      {"c-en", "English (en, sd)", "en"},
                      {"c-xx", "Unknown (sd)", ""}};
    Native.Voices = {
        {"n-en", "English (en, ng)", "en"}, {"n-de", "German (de, ng)", "gmw/de"}, {"n-dk", "Danish (da, ng)", "da"}};
    TSpeech speech(false, Platform);
    EXPECT_EQ(speech.Tokens(), (QStringList{"ScreenReader (JAWS/NVDA)", "Austrian (de-AT, sd)", "German (de, sd)",
                                            "German (de, ng)", "Chinese (zh, sd)", "English (en, sd)", "Unknown (sd)",
                                            "Danish (da, ng)", "English (en, ng)"}));
    // Each binding's index is its own list's position, German first there too.
    EXPECT_EQ(speech.FindDescriptionInTokensNrIndex("English (en, sd)"), (TNrIndex{1, 3}));
    // The native list is German, Danish, English, so the German voice has index 0 although it is
    // second in the fake.
    EXPECT_EQ(speech.FindDescriptionInTokensNrIndex("german (DE, NG)"), (TNrIndex{2, 0}));
}

// Settings written by an earlier version name a voice by its former description; a current
// description always wins over a former one, and the classic family over the native one.
TEST_F(Facade, FormerDescriptionsStillFindTheirVoice)
{
    // The fourth field is the former description. Both German voices share "German (de)", so that
    // name alone cannot tell the families apart.
    Classic.Voices = {{"c-de", "German (de, speech-dispatcher)", "de", "German (de)"},
                      {"c-en", "English (en, speech-dispatcher)", "en", "English (en)"}};
    Native.Voices = {{"n-de", "German (de, espeak-ng)", "de", "German (de)"},
                     {"n-fi", "Finnish (fi, espeak-ng)", "fi", "Finnish (fi)"},
                     {"n-tr", "English (en)", "en", ""}};
    TSpeech speech(false, Platform);
    struct Case
    {
        QString Stored;
        TNrIndex Expected;
    };
    // "English (en)" is the former name of a classic voice but the current one of n-tr, so the
    // native voice wins, at 1 behind the German one. "German" shows that a mere beginning of a
    // description is no match.
    const Case cases[] = {
        {"german (de)", {1, 0}},
        {"Finnish (fi)", {2, 2}},
        {"English (en)", {2, 1}}, // a voice whose current description it is
        {"German (de, espeak-ng)", {2, 0}},
        {"German", {0, -1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(speech.FindDescriptionInTokensNrIndex(c.Stored), c.Expected) << c.Stored.toStdString();
    speech.SetTokenNrIndex(speech.FindDescriptionInTokensNrIndex("Finnish (fi)"));
    EXPECT_EQ(speech.TokenDescription(), "Finnish (fi, espeak-ng)");
}

// While a family still lists its voices, speech waits for the stored voice instead of going
// elsewhere; the last text is held and goes to that voice once resolved.
TEST_F(Facade, HeldSpeechGoesToTheVoiceResolvedWhenListed)
{
    Classic.Listed = false;
    TSpeech speech(false, Platform);
    EXPECT_FALSE(speech.VoicesListed());
    EXPECT_EQ(speech.FindDescriptionInTokensNrIndex("Anna"), (TNrIndex{0, -1})) << "not listed yet";
    int resolved = 0;
    // The callback looks the voice up again, because the lookup made before the listing could only
    // give {0, -1}.
    speech.AwaitVoices([&] {
        ++resolved;
        speech.SetTokenNrIndex(speech.FindDescriptionInTokensNrIndex("Anna"));
    });
    Probe.Running = true; // a screen reader runs, but the learner chose Anna
    // The second text does not interrupt, so it is appended to the held one: "erste zweite" goes
    // out as a single utterance.
    speech.Speak("erste", true);
    speech.Speak("zweite", false);
    EXPECT_TRUE(ReaderSpeech.Log.isEmpty());
    EXPECT_EQ(resolved, 0);
    Classic.Log.clear();
    // The callback runs within this call and selects Anna first; the held text follows, which is
    // why it reaches the classic log.
    Classic.FinishListing();
    EXPECT_EQ(resolved, 1);
    EXPECT_TRUE(speech.VoicesListed());
    EXPECT_EQ(speech.TokenDescription(), "Anna");
    EXPECT_TRUE(Classic.Log.contains("speak erste zweite 1")) << Classic.Log.join(u'|').toStdString();

    // Stopping drops the held text; a voice chosen meanwhile ends the wait.
    Classic.Listed = false;
    speech.AwaitVoices([&] { ++resolved; });
    speech.Speak("weg", true);
    // Stop() drops just the text, not the wait: the callback still runs and resolved goes from 1
    // to 2.
    speech.Stop();
    Classic.FinishListing();
    EXPECT_EQ(resolved, 2);
    EXPECT_FALSE(Classic.Log.join(u'|').contains("weg"));
    Classic.Listed = false;
    speech.AwaitVoices([&] { ++resolved; });
    // Choosing a voice cancels the callback too, so resolved stays 2 when the listing finishes,
    // and "jetzt" is spoken without being held.
    speech.SetTokenNrIndex({2, 0});
    speech.Speak("jetzt", true);
    EXPECT_TRUE(Native.Log.contains("speak jetzt 1"));
    Classic.FinishListing();
    EXPECT_EQ(resolved, 2);
}

} // namespace
