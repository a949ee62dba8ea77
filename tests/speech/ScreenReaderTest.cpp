/*
 * Checks how TTolkSRD picks a screen reader and passes speech and braille on to it, with fakes in
 * place of windows, COM, libraries and the Linux services. A test first sets up which readers seem
 * to run, then creates a manager, calls Load and compares the return values with what the fakes
 * logged. Load has to come first, since without it the manager finds no reader and refuses its
 * calls. The JAWS driver is also tested directly, because its connection and its COM
 * initialisations can only be counted there.
 */
#include "FakeScreenReaders.h"
#include "ScreenReaderDriverJAWS.h"
#include "TolkSRD.h"

#include <gtest/gtest.h>

namespace {

const QString NvdaDll = QStringLiteral("nvdaControllerClient32.dll");

// Platform holds plain pointers to the fakes, so they must outlive the managers built on it. The
// tests keep their managers as locals, which are gone before the fixture's members are destroyed.
struct Readers : ::testing::Test
{
    TFakeWindowSearch Windows;
    TFakeComObjects Com;
    TFakeLibraryLoader Libs;
    TFakeScreenReaderProbe Probe;
    TFakeSpeechService Speech;
    TFakeBrailleDisplay Display;
    TSpeechPlatform Platform;

    void SetUp() override
    {
        Platform.Windows = &Windows;
        Platform.Com = &Com;
        Platform.Libraries = &Libs;
        Platform.ScreenReaderProbe = &Probe;
        Platform.ScreenReaderSpeech = &Speech;
        Platform.BrailleDisplay = &Display;
        // Zero is the success status of these NVDA functions. A test that wants a failure
        // overwrites a single entry with another number.
        for (const char *e : {"nvdaController_speakText", "nvdaController_brailleMessage",
                              "nvdaController_cancelSpeech", "nvdaController_testIfRunning"})
            Libs.Results[QString::fromLatin1(e)] = 0;
    }
    // Appends a window as a pair of class and title. Earlier windows stay, so a test that needs a
    // fresh desktop must clear the list itself.
    void RunJaws() { Windows.Windows << qMakePair(QStringLiteral("JFWUI2"), QStringLiteral("JAWS")); }
    void RunNvda(const QString &title = QStringLiteral("NVDA"))
    {
        Windows.Windows << qMakePair(QStringLiteral("wxWindowClassNR"), title);
    }
};

TEST_F(Readers, DetectionOrderAndConditions)
{
    struct Case
    {
        // Dll decides whether the NVDA library can be loaded, separately from Nvda, which only
        // adds the window. Orca stays false in the two rows where NVDA must be rejected, otherwise
        // the manager would answer "Orca" and not an empty name.
        bool Jaws, Nvda, Dll, Orca;
        const char *NvdaTitle;
        const char *Expected;
    };
    const Case cases[] = {
        {true, true, true, true, "NVDA", "JAWS"},   // JAWS comes first
        {false, true, true, true, "NVDA", "NVDA"},  // then NVDA
        {false, true, false, false, "NVDA", ""},    // NVDA without its library
        {false, true, true, false, "NVDA - x", ""}, // the window title must be exactly "NVDA"
        {false, false, true, true, "", "Orca"},     // then the Linux desktop's reader
        {false, false, true, false, "", ""},
    };
    for (const Case &c : cases) {
        // RunJaws and RunNvda only append, so windows of the previous row would otherwise still be
        // found. The library list and the probe are overwritten in each round.
        Windows.Windows.clear();
        Libs.Available = c.Dll ? QStringList{NvdaDll} : QStringList{};
        if (c.Jaws)
            RunJaws();
        if (c.Nvda)
            RunNvda(QString::fromLatin1(c.NvdaTitle));
        Probe.Running = c.Orca;
        // A new manager for each row keeps a reader found in an earlier row from influencing this
        // one.
        TTolkSRD tolk(Platform);
        tolk.Load();
        EXPECT_EQ(tolk.DetectScreenReader(), QString::fromLatin1(c.Expected)) << c.Expected << " " << c.NvdaTitle;
    }
}

// Window and library are both present here, so the status of nvdaController_testIfRunning alone
// decides. NVDA is rejected with status 1 and also when the fake has no result for that function.
TEST_F(Readers, NvdaTestIfRunningMustSucceed)
{
    Libs.Available = {NvdaDll};
    Libs.Results["nvdaController_testIfRunning"] = 1;
    RunNvda();
    TTolkSRD tolk(Platform);
    tolk.Load();
    EXPECT_EQ(tolk.DetectScreenReader(), "");
    Libs.Results.remove("nvdaController_testIfRunning");
    TTolkSRD tolk2(Platform);
    tolk2.Load();
    EXPECT_EQ(tolk2.DetectScreenReader(), "");
}

// JAWS and Orca both seem to run, so the empty answers can only come from the missing Load. The
// empty COM log and the zero probe count show that no reader was even asked.
TEST_F(Readers, NeverLoadedManagerDoesNothing)
{
    RunJaws();
    Probe.Running = true;
    TTolkSRD tolk(Platform);
    EXPECT_EQ(tolk.DetectScreenReader(), "");
    EXPECT_FALSE(tolk.Output(QStringLiteral("a"), true));
    EXPECT_FALSE(tolk.Speak(QStringLiteral("a"), true));
    EXPECT_FALSE(tolk.Braille(QStringLiteral("a")));
    EXPECT_FALSE(tolk.Silence());
    EXPECT_FALSE(tolk.HasSpeech());
    EXPECT_FALSE(tolk.HasBraille());
    EXPECT_TRUE(Com.Log.isEmpty());
    EXPECT_EQ(Probe.Questions, 0);
}

// The probe counts how often it is asked whether Orca runs. Three calls with empty text leave the
// count at 0, and one detection then raises it to 2.
TEST_F(Readers, DetectionAsksTheChosenDriverTwiceAndEmptyTextsAreNotSent)
{
    Probe.Running = true;
    TTolkSRD tolk(Platform);
    tolk.Load();
    EXPECT_FALSE(tolk.Output(QString(), true));
    EXPECT_FALSE(tolk.Speak(QString(), true));
    EXPECT_FALSE(tolk.Braille(QString()));
    EXPECT_EQ(Probe.Questions, 0) << "an empty text is refused before detection";
    EXPECT_EQ(tolk.DetectScreenReader(), "Orca");
    EXPECT_EQ(Probe.Questions, 2);
}

TEST_F(Readers, OrcaSpeaksAndShowsBraille)
{
    Probe.Running = true;
    TTolkSRD tolk(Platform);
    tolk.Load();
    EXPECT_TRUE(tolk.HasSpeech());
    EXPECT_TRUE(tolk.HasBraille());
    EXPECT_TRUE(tolk.Output(QStringLiteral("Hallo"), true));
    EXPECT_TRUE(tolk.Speak(QStringLiteral("Welt"), false));
    EXPECT_TRUE(tolk.Stop());
    // The digit after the text is the interrupt flag. Output both speaks and shows its text, while
    // Speak leaves the display alone, so "Welt" is missing from Display.Shown.
    EXPECT_EQ(Speech.Log, (QStringList{"say Hallo 1", "say Welt 0", "cancel"}));
    EXPECT_EQ(Display.Shown, QStringList{"Hallo"});
    Speech.Result = false;
    EXPECT_TRUE(tolk.Output(QStringLiteral("nur Braille"), false)) << "braille alone is success";
    Display.Result = false;
    EXPECT_FALSE(tolk.Output(QStringLiteral("nichts"), false));
    Probe.Running = false;
    EXPECT_FALSE(tolk.Stop());
}

// Braille reaches JAWS as a script call with the text between double quotes. A double quote inside
// the text would end that argument early, so it is turned into a single one; the spoken text keeps
// its quotes.
TEST_F(Readers, JawsCallsAndBrailleQuoting)
{
    RunJaws();
    TTolkSRD tolk(Platform);
    tolk.Load();
    EXPECT_TRUE(tolk.Output(QStringLiteral("Er sagt \"Hallo\""), true));
    EXPECT_TRUE(tolk.Speak(QStringLiteral("x"), false));
    EXPECT_TRUE(tolk.Silence());
    EXPECT_EQ(Com.Log,
              (QStringList{"say Er sagt \"Hallo\" 1", "run BrailleString(\"Er sagt 'Hallo'\")", "say x 0", "stop"}));
    // Result flag false: not accepted; a failing status likewise.
    Com.ResultFlag = false;
    EXPECT_FALSE(tolk.Speak(QStringLiteral("x"), false));
    // The flag is set back to true so that the refusals below come from the negative call status
    // alone.
    Com.ResultFlag = true;
    Com.CallResult = -1;
    EXPECT_FALSE(tolk.Braille(QStringLiteral("x")));
    EXPECT_FALSE(tolk.Silence());
}

// The counts follow two connections. Creation makes the first, and IsActive drops it because there
// is no JAWS window, giving one undo. With the window there, IsActive connects again, and a second
// call reuses that connection, so Created and Inits stop at 2. The destructor undoes the second.
TEST_F(Readers, JawsConnectsWithItsWindowAndUndoesEachComInitialisationOnce)
{
    {
        // The inner block ends the driver's life before Live and Uninits are checked, so the
        // destructor's own undo is counted.
        TScreenReaderDriverJAWS jaws(QStringLiteral("JAWS"), true, true, Com, Windows);
        EXPECT_TRUE(jaws.Connected()) << "connects on creation even without JAWS running";
        EXPECT_FALSE(jaws.IsActive());
        EXPECT_FALSE(jaws.Connected());
        EXPECT_EQ(Com.Uninits, Com.Inits);
        EXPECT_FALSE(jaws.IsActive()); // nothing left to undo
        EXPECT_EQ(Com.Uninits, 1);
        RunJaws();
        EXPECT_TRUE(jaws.IsActive());
        EXPECT_TRUE(jaws.IsActive());
        EXPECT_EQ(Com.Created, 2);
        EXPECT_EQ(Com.Inits, 2);
    }
    EXPECT_EQ(Com.Live, 0);
    EXPECT_EQ(Com.Uninits, 2);

    // JAWS window present but the automation object cannot be created.
    TFakeComObjects noJaws;
    // The JAWS window from above is still listed in Windows, so only the failed creation of the
    // object can make the driver inactive.
    noJaws.JawsInstalled = false;
    TScreenReaderDriverJAWS jaws(QStringLiteral("JAWS"), true, true, noJaws, Windows);
    EXPECT_FALSE(jaws.IsActive());
    EXPECT_FALSE(jaws.Speak(QStringLiteral("x"), true));
    EXPECT_FALSE(jaws.Silence());
}

// With interrupt set, the running speech is cancelled first and the new text is sent only if that
// worked. With status 5 from the cancel, "zwei" is never sent; "drei" asks for no interrupt, so
// the same status does not matter.
TEST_F(Readers, NvdaInterruptNeedsASuccessfulCancel)
{
    Libs.Available = {NvdaDll};
    RunNvda();
    TTolkSRD tolk(Platform);
    tolk.Load();
    EXPECT_TRUE(tolk.Speak(QStringLiteral("eins"), true));
    // Only the last two entries are compared, so library calls made earlier, such as those of
    // detection, do not disturb the check.
    EXPECT_EQ(Libs.Log.mid(Libs.Log.size() - 2),
              (QStringList{"nvdaController_cancelSpeech", "nvdaController_speakText eins"}));
    Libs.Results["nvdaController_cancelSpeech"] = 5;
    Libs.Log.clear();
    EXPECT_FALSE(tolk.Speak(QStringLiteral("zwei"), true));
    EXPECT_FALSE(Libs.Log.contains("nvdaController_speakText zwei"));
    EXPECT_TRUE(tolk.Speak(QStringLiteral("drei"), false));
    // Speech refused, braille accepted: Output still succeeds.
    Libs.Results["nvdaController_speakText"] = 1;
    EXPECT_TRUE(tolk.Output(QStringLiteral("vier"), false));
    EXPECT_TRUE(Libs.Log.contains("nvdaController_brailleMessage vier"));
}

// COM wants one undo for each successful initialisation, and S_False counts as a success. The
// totals are taken after two Load calls: with S_Ok one undo is left for the destructor, with
// S_False both have happened before it runs. RpcE_ChangedMode is a failure, so nothing may be
// undone.
TEST_F(Readers, ComInitialisationOfTheManager)
{
    struct Case
    {
        long Result;
        int UninitsAfterLoad, UninitsAfterDestroy;
    };
    for (const Case c :
         {Case{IComObjects::S_Ok, 0, 1}, Case{IComObjects::S_False, 2, 2}, Case{IComObjects::RpcE_ChangedMode, 0, 0}}) {
        TFakeComObjects com;
        com.InitResult = c.Result;
        com.JawsInstalled = false;
        TSpeechPlatform p;
        p.Com = &com;
        {
            TTolkSRD tolk(p);
            tolk.Load();
            tolk.Load();
            EXPECT_EQ(com.Uninits, c.UninitsAfterLoad) << c.Result;
        }
        EXPECT_EQ(com.Uninits, c.UninitsAfterDestroy) << c.Result;
    }
}

} // namespace
