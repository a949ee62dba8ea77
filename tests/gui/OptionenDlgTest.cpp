/*
 * Drives the options dialog by keyboard against faked voices, screen reader, braille display and
 * timers. The fixture fills two families of voices, loads the screen reader manager and opens the
 * dialog with sample settings; the tests then send keys to the focused control, fire the timers by
 * hand and compare the logs of the fakes with the settings the dialog returns. The voice families
 * can be held in a state of still listing and completed later, which is how the tests check a list
 * that grows while the dialog is open.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "FakeScreenReaders.h"
#include "FakeTimers.h"
#include "FakeVoices.h"
#include "KwSpeech.h"
#include "KwUpDown.h"
#include "OptionenDlgC.h"
#include "TestSupport.h"

namespace {

// The fakes are declared before the platform, the manager and the dialog, and so are destroyed
// after everything that was given access to them.
struct OptionenDlg : ::testing::Test
{
    QMainWindow main;
    TFakeVoiceState Classic, Native;
    TFakeScreenReaderProbe Probe;
    TFakeSpeechService Reader;
    TFakeBrailleDisplay Display;
    TSpeechPlatform Platform;
    std::unique_ptr<TTolkSRD> AppTolk;
    std::unique_ptr<TOptionenDlg> Dlg;

    void SetUp() override
    {
        // Deliberately not in alphabetical order, so the sorted list in the dialog cannot simply
        // repeat this one.
        Classic.Voices = {{"c-hedda", "Microsoft Hedda"}, {"c-anna", "Anna"}};
        Native.Voices = {{"n-zoe", "Zoe"}};
        // The factories are tied to these two states, so a test can change voices or read logs
        // there after the dialog has been opened.
        Platform.AutomationVoice = FakeAutomationVoiceFactory(Classic);
        Platform.NativeVoice = FakeNativeVoiceFactory(Native);
        Probe.Running = true;
        Platform.ScreenReaderProbe = &Probe;
        Platform.ScreenReaderSpeech = &Reader;
        Platform.BrailleDisplay = &Display;
        AppTolk = std::make_unique<TTolkSRD>(Platform);
        AppTolk->Load();
        main.setGeometry(100, 100, 1000, 700);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    // Releases the dialog while its parent window still exists, since the parent would otherwise
    // delete it as a child as well.
    void TearDown() override { Dlg.reset(); }

    // Sample settings that leave the dependent controls enabled: typing below the template, sounds
    // on, speech in use and a voice that takes volume and rate. The tests on tab order and
    // enabling rely on that.
    static TEinstellungen Beispiel()
    {
        TEinstellungen e;
        e.Modus = mNachtippen;
        e.TextVerschwindenS = true;
        e.SoundsWiedergebenS = true;
        // Alternating values, so a shifted or swapped sound shows up in the comparison.
        e.SoundsArr = {true, false, true, false, true};
        e.KorrekturS = true;
        e.ProtokollS = true;
        e.Sapi = sapiBedarf;
        e.Stimme = QStringLiteral("Anna");
        e.VoiceRate = 3;
        e.VoiceVolume = 95;
        return e;
    }

    // The settings are set before the dialog is shown, as a caller would do. A second call
    // destroys the earlier dialog, so references to it must not be used any more.
    TOptionenDlg &Open(const TEinstellungen &e, const TAnzeigeStil &stil = {})
    {
        Dlg = std::make_unique<TOptionenDlg>(&main, *AppTolk, Platform, stil, FakeTimerMachen);
        Dlg->SetEinstellungen(e);
        Dlg->show();
        Dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Dlg.get()));
        EXPECT_TRUE(QTest::qWaitFor([this] {
            const QWidget *focus = QApplication::focusWidget();
            return focus && focus->window() == Dlg.get();
        }));
        return *Dlg;
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    // The result of the wait is dropped because the check after it reports a failure with both
    // widgets. As an ASSERT it leaves only this helper, and the calling test goes on.
    void FocusOn(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        (void)QTest::qWaitFor([w] { return QApplication::focusWidget() == w; });
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    // Counts lines that begin with "say" and the text followed by a space. What comes after is not
    // compared, but the space keeps "3" from also matching "30".
    int Said(const QString &text) const
    {
        return int(Reader.Log
                       .filter(QRegularExpression(QStringLiteral("^say ") + QRegularExpression::escape(text) +
                                                  QStringLiteral(" ")))
                       .size());
    }
};

} // namespace

TEST_F(OptionenDlg, SettingsRoundTripAndStoredVoiceInOtherCase)
{
    TEinstellungen e = Beispiel();
    // Stored in another case than the installed name: the voice is still found, and the settings
    // come back with the installed spelling.
    e.Stimme = QStringLiteral("MICROSOFT hedda");
    TOptionenDlg &dlg = Open(e);
    // The screen reader stands first, then the voices of both families follow in one alphabetical
    // list.
    EXPECT_EQ(dlg.StimmenSl, (QStringList{ScreenReaderToken, "Anna", "Microsoft Hedda", "Zoe"}));
    EXPECT_EQ(dlg.Lv2Stimmen->count(), 4);
    TEinstellungen expected = e;
    expected.Stimme = QStringLiteral("Microsoft Hedda");
    EXPECT_EQ(dlg.GetEinstellungen(), expected);
    EXPECT_EQ(dlg.Le1Volume->text(), "95");
    EXPECT_EQ(dlg.Le2Rate->text(), "3");
    EXPECT_EQ(QApplication::focusWidget(), dlg.Cb1ModusUeberschreiben);
    EXPECT_EQ(dlg.Le2Rate->y(), dlg.Le1Volume->y()) << "volume and rate share a row at the usual font";
    EXPECT_EQ(dlg.pos(), main.frameGeometry().topLeft() + QPoint((main.frameGeometry().width() - dlg.width()) / 2,
                                                                 (main.frameGeometry().height() - dlg.height()) / 2));
    EXPECT_TRUE(Classic.Log.filter("speak").isEmpty()) << "opening speaks no voice";

    // A voice that is no longer installed selects nothing and leaves with an empty voice.
    e.Stimme = QStringLiteral("Nicht mehr da");
    dlg.SetEinstellungen(e);
    EXPECT_TRUE(dlg.Lv2Stimmen->selectedItems().isEmpty());
    EXPECT_EQ(dlg.GetEinstellungen().Stimme, QString());
}

TEST_F(OptionenDlg, EnablingRulesFollowKeys)
{
    TOptionenDlg &dlg = Open(Beispiel());
    EXPECT_TRUE(dlg.Cb8TextVerschwinden->isEnabled());
    // Hiding the template makes sense only when typing below it, so overwriting disables that
    // option.
    Key(Qt::Key_Space); // ticks "Vorlage überschreiben"
    EXPECT_TRUE(dlg.Cb1ModusUeberschreiben->isChecked());
    EXPECT_FALSE(dlg.Cb8TextVerschwinden->isEnabled());

    EXPECT_TRUE(dlg.Lv1Sounds->isEnabled());
    FocusOn(dlg.Cb7SoundsWiedergeben);
    Key(Qt::Key_Space);
    EXPECT_FALSE(dlg.Lv1Sounds->isEnabled());

    // Anna (row 1) takes volume and rate; the screen reader row does not.
    EXPECT_TRUE(dlg.Le1Volume->isEnabled());
    FocusOn(dlg.Lv2Stimmen);
    // Row 0 is the screen reader, for which the dialog offers no volume or rate; one step down,
    // Anna enables them again.
    Key(Qt::Key_Home);
    EXPECT_EQ(dlg.Lv2Stimmen->currentRow(), 0);
    for (QWidget *w : std::initializer_list<QWidget *>{dlg.Le1Volume, dlg.Ud1Volume, dlg.Le2Rate, dlg.Ud2Rate})
        EXPECT_FALSE(w->isEnabled());
    Key(Qt::Key_Down);
    EXPECT_TRUE(dlg.Le2Rate->isEnabled());

    FocusOn(dlg.Rg1SapiGruppe->button(1));
    // The radio buttons start on the middle choice, so one step down reaches id 2. Without speech
    // the voice list and all that depends on it are disabled.
    Key(Qt::Key_Down); // "Keine"
    EXPECT_EQ(dlg.Rg1SapiGruppe->checkedId(), 2);
    EXPECT_FALSE(dlg.Lv2Stimmen->isEnabled());
    EXPECT_FALSE(dlg.Le1Volume->isEnabled());
    EXPECT_FALSE(dlg.Ud2Rate->isEnabled());
    EXPECT_EQ(dlg.GetEinstellungen().Sapi, sapiAus);
}

TEST_F(OptionenDlg, VolumeAndRateKeys)
{
    TEinstellungen e = Beispiel();
    // One above the minimum, so a page of 10 downwards would overshoot and has to stop at -10.
    e.VoiceRate = -9;
    TOptionenDlg &dlg = Open(e);
    struct Step
    {
        QLineEdit *Edit;
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        int Expected;
    };
    // The steps build on one another, so their order matters. Volume moves by 5 with an arrow and
    // by 10 with a page, from 5 to 100; rate moves by 1 with an arrow, from -10 to 10. Home goes
    // to the largest value and End to the smallest, the reverse of a text field.
    const Step steps[] = {
        {dlg.Le1Volume, Qt::Key_PageUp, Qt::NoModifier, 100}, // 95 + 10 stops at the maximum
        {dlg.Le1Volume, Qt::Key_End, Qt::NoModifier, 5},
        {dlg.Le1Volume, Qt::Key_PageUp, Qt::ShiftModifier, 5}, // only without Shift, Ctrl or Alt
        {dlg.Le1Volume, Qt::Key_Up, Qt::NoModifier, 10},
        {dlg.Le1Volume, Qt::Key_PageUp, Qt::NoModifier, 20},
        {dlg.Le1Volume, Qt::Key_Home, Qt::NoModifier, 100},
        {dlg.Le1Volume, Qt::Key_PageDown, Qt::NoModifier, 90},
        {dlg.Le2Rate, Qt::Key_PageDown, Qt::NoModifier, -10},
        {dlg.Le2Rate, Qt::Key_PageDown, Qt::NoModifier, -10},
        {dlg.Le2Rate, Qt::Key_PageUp, Qt::ControlModifier, -10},
        {dlg.Le2Rate, Qt::Key_Home, Qt::NoModifier, 10},
        {dlg.Le2Rate, Qt::Key_Down, Qt::NoModifier, 9},
    };
    for (const Step &s : steps) {
        FocusOn(s.Edit);
        Key(s.Key, s.Mods);
        EXPECT_EQ(s.Edit->text().toInt(), s.Expected) << s.Key;
    }
    const TEinstellungen out = dlg.GetEinstellungen();
    EXPECT_EQ(out.VoiceVolume, 90);
    EXPECT_EQ(out.VoiceRate, 9);
    // The up-down control and the field share one value: a step here changes both the text and the
    // returned setting, from 9 to 10.
    FocusOn(dlg.Ud2Rate);
    Key(Qt::Key_Up);
    EXPECT_EQ(dlg.GetEinstellungen().VoiceRate, 10);
    EXPECT_EQ(dlg.Le2Rate->text(), "10");
}

TEST_F(OptionenDlg, ResetThenCancelKeepsTheCallersSettings)
{
    TOptionenDlg &dlg = Open(Beispiel());
    FocusOn(dlg.Btn1Reset);
    Key(Qt::Key_Space);
    TEinstellungen vorgaben;
    EinstellungenVorgaben(vorgaben);
    // The reset rate is expected to be -1; all other fields must equal the general defaults.
    vorgaben.VoiceRate = -1;
    EXPECT_EQ(dlg.GetEinstellungen(), vorgaben);
    EXPECT_FALSE(dlg.Cb8TextVerschwinden->isEnabled()) << "defaults overwrite the template";
    // After a reset the focus returns to the first control, so the keyboard user starts over at
    // the top.
    EXPECT_EQ(QApplication::focusWidget(), dlg.Cb1ModusUeberschreiben);
    Key(Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(OptionenDlg, EachVoiceSaysItsOwnNameAfterTheLastIsStopped)
{
    TEinstellungen e = Beispiel();
    e.Sapi = sapiEin;
    // No stored voice, so the list opens without a selection and the space key below has to make
    // one.
    e.Stimme.clear();
    TOptionenDlg &dlg = Open(e);
    FocusOn(dlg.Lv2Stimmen);
    EXPECT_EQ(Said("Stimmen"), 1);
    Key(Qt::Key_Space); // the list's current row, not yet selected: the screen reader
    // Choosing a row only starts a timer. Someone moving quickly through the list therefore does
    // not hear a voice for every row passed.
    EXPECT_EQ(Said(ScreenReaderToken), 0) << "each voice speaks after a pause";
    ASSERT_TRUE(Fake(dlg.Timer1Speak).Fire());
    EXPECT_EQ(Said(ScreenReaderToken), 1) << Reader.Log.join('|').toStdString();
    Key(Qt::Key_Down); // Anna
    ASSERT_TRUE(Fake(dlg.Timer1Speak).Fire());
    ASSERT_FALSE(Classic.Log.isEmpty());
    EXPECT_TRUE(Classic.Log.last().startsWith("speak Anna ")) << Classic.Log.join('|').toStdString();
    EXPECT_EQ(Classic.Log.filter("speak Anna").size(), 1);
    EXPECT_TRUE(Classic.Log.contains("voice c-anna"));
    Key(Qt::Key_End); // Zoe, a native voice
    ASSERT_TRUE(Fake(dlg.Timer1Speak).Fire());
    EXPECT_EQ(Native.Log.filter("speak Zoe").size(), 1);
    // Finds the last time Anna spoke. An empty text with the purge flag must come after it in the
    // log, which is how a running voice is stopped before one of the other family begins.
    const int anna = int(Classic.Log.lastIndexOf(QStringLiteral("speak Anna %1").arg(SpfAsync)));
    ASSERT_GE(anna, 0);
    EXPECT_GT(int(Classic.Log.lastIndexOf(QStringLiteral("speak  %1").arg(SpfPurge))), anna)
        << "Anna was stopped before Zoe spoke: " << Classic.Log.join('|').toStdString();

    // Leaving the list, then changing the volume speaks the chosen voice again at the new value.
    FocusOn(dlg.Le1Volume);
    EXPECT_EQ(Said("Lautstärke 5 bis 100"), 1);
    Key(Qt::Key_PageDown);
    // A changed volume passes through two timers: the first waits for the value to settle and the
    // second starts the speech, so they have to fire in this order.
    ASSERT_TRUE(Fake(dlg.Timer1Sprechen).Fire());
    ASSERT_TRUE(Fake(dlg.Timer1Speak).Fire());
    EXPECT_EQ(Native.Log.filter("speak Zoe").size(), 2);
    // 95 less one page of 10.
    EXPECT_TRUE(Native.Log.contains("volume 85"));
    FocusOn(dlg.Le2Rate);
    EXPECT_EQ(Said("Geschwindigkeit -10 bis +10"), 1);
    FocusOn(dlg.Rg1SapiGruppe->button(0));
    EXPECT_EQ(Said("Sprachunterstützung"), 1);
}

// Orca says the focused control's name and range itself: the dialog adds only the value, and
// the voice list is a list whose current row it can name.
TEST_F(OptionenDlg, BesideOrcaOnlyWhatItDoesNotSay)
{
    // Marks the screen reader as one that reads the focused controls itself.
    Probe.Reads = true;
    TOptionenDlg &dlg = Open(Beispiel());
    QAccessibleInterface *liste = QAccessible::queryAccessibleInterface(dlg.Lv2Stimmen);
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->role(), QAccessible::List);
    FocusOn(dlg.Lv2Stimmen);
    ASSERT_TRUE(Fake(dlg.Timer1Speak).Fire());
    EXPECT_EQ(Said("Stimmen"), 0);
    EXPECT_EQ(Classic.Log.filter("speak Anna").size(), 1) << "the chosen voice says its name once";
    FocusOn(dlg.Le1Volume);
    FocusOn(dlg.Le2Rate);
    FocusOn(dlg.Rg1SapiGruppe->button(1));
    EXPECT_EQ(Said("Lautstärke 5 bis 100"), 0);
    // Only the bare value is spoken, since name and range would otherwise be heard twice.
    EXPECT_EQ(Said("95"), 1);
    EXPECT_EQ(Said("Geschwindigkeit -10 bis +10"), 0);
    EXPECT_EQ(Said("3"), 1);
    EXPECT_EQ(Said("Sprachunterstützung"), 0);
    // What is not spoken must not appear on the braille display either.
    EXPECT_TRUE(Display.Shown.filter("Sprachunterstützung").isEmpty());
}

// Opened while the speech service still reads its voices: OK keeps the stored voice until the
// list is complete (unless the learner picks a row meanwhile), and the complete list selects it.
TEST_F(OptionenDlg, StoredVoiceOutlastsAVoiceListStillBeingRead)
{
    struct Fall
    {
        const char *Gespeichert;
        bool BildschirmleserGewaehlt; // the learner picks the screen reader row while waiting
        // A stored name stays exactly as it was until the list is complete, so "ANNA" becomes
        // "Anna" only then, and a voice that is gone becomes empty only then. Clearing it earlier
        // would lose a valid choice if OK came too soon.
        const char *Vorher, *Nachher; // what OK would store before and after the list is complete
    } faelle[] = {
        {"Anna", false, "Anna", "Anna"},
        {"ANNA", false, "ANNA", "Anna"},
        {"Zoe", false, "Zoe", "Zoe"},
        {"Nicht mehr da", false, "Nicht mehr da", ""},
        {"Anna", true, "ScreenReader (JAWS/NVDA)", "ScreenReader (JAWS/NVDA)"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.Gespeichert) + (f.BildschirmleserGewaehlt ? ", screen reader picked" : ""));
        // Both families start as still listing in each round, because the round before has
        // completed them.
        Classic.Listed = Native.Listed = false;
        Classic.Log.clear();
        Native.Log.clear();
        TEinstellungen e = Beispiel();
        e.Stimme = QString::fromUtf8(f.Gespeichert);
        TOptionenDlg &dlg = Open(e);
        EXPECT_EQ(dlg.StimmenSl, QStringList{ScreenReaderToken});
        EXPECT_TRUE(dlg.Le1Volume->isEnabled()) << "the stored voice takes volume and rate";
        // A choice made while waiting has priority: completing the list must not bring back the
        // stored Anna.
        if (f.BildschirmleserGewaehlt) {
            FocusOn(dlg.Lv2Stimmen);
            Key(Qt::Key_Space);
        }
        EXPECT_EQ(dlg.GetEinstellungen().Stimme, QString::fromUtf8(f.Vorher));
        // One family alone does not change an open dialog; the rows are updated when the last one
        // has finished.
        Native.FinishListing();
        EXPECT_EQ(dlg.StimmenSl, QStringList{ScreenReaderToken}) << "the other family is still listing";
        EXPECT_EQ(dlg.GetEinstellungen().Stimme, QString::fromUtf8(f.Vorher));
        Classic.FinishListing();
        EXPECT_EQ(dlg.StimmenSl, (QStringList{ScreenReaderToken, "Anna", "Microsoft Hedda", "Zoe"}));
        EXPECT_EQ(dlg.Lv2Stimmen->count(), 4);
        const TEinstellungen aus = dlg.GetEinstellungen();
        EXPECT_EQ(aus.Stimme, QString::fromUtf8(f.Nachher));
        // Volume and rate end up enabled only for a real voice, so not for the screen reader and
        // not for the empty name left by a missing voice.
        EXPECT_EQ(dlg.Le1Volume->isEnabled(), aus.Stimme != ScreenReaderToken && !aus.Stimme.isEmpty());
        EXPECT_EQ(aus.VoiceVolume, 95);
        // Requires a visible character after "speak", so that the empty texts used for stopping a
        // voice are not counted as speech.
        const QRegularExpression gesprochen(QStringLiteral("^speak \\S"));
        EXPECT_TRUE(Classic.Log.filter(gesprochen).isEmpty() && Native.Log.filter(gesprochen).isEmpty())
            << "completing the list tests no voice";
    }
}

// The list completes while the learner is in it: the focus, the row the learner is on and its
// item stay, the voices are added around it, and nothing is said about it.
TEST_F(OptionenDlg, VoicesArriveAroundTheLearnersRow)
{
    // Only one family is still listing. The other was complete before the dialog opened, so its
    // voice is shown from the start.
    Classic.Listed = false;
    TEinstellungen e = Beispiel();
    e.Stimme.clear();
    TOptionenDlg &dlg = Open(e);
    ASSERT_EQ(dlg.StimmenSl, (QStringList{ScreenReaderToken, "Zoe"}));
    FocusOn(dlg.Lv2Stimmen);
    Key(Qt::Key_End); // Zoe
    ASSERT_TRUE(Fake(dlg.Timer1Speak).Fire());
    // The pointer is kept to show that the row is the same item afterwards. Clearing and refilling
    // the list would give a new item and move the focus of a screen reader.
    QListWidgetItem *zoe = dlg.Lv2Stimmen->currentItem();
    ASSERT_NE(zoe, nullptr);
    // A copy of the log as it stands; any announcement caused by the new rows would make it
    // differ.
    const QStringList gesagt = Reader.Log;
    Native.Log.clear();

    Classic.FinishListing();
    EXPECT_EQ(dlg.StimmenSl, (QStringList{ScreenReaderToken, "Anna", "Microsoft Hedda", "Zoe"}));
    EXPECT_EQ(QApplication::focusWidget(), dlg.Lv2Stimmen);
    EXPECT_EQ(dlg.Lv2Stimmen->currentItem(), zoe);
    // Zoe moves from row 1 to row 3, because two voices sort before it.
    EXPECT_EQ(dlg.Lv2Stimmen->currentRow(), 3);
    EXPECT_EQ(dlg.GetEinstellungen().Stimme, "Zoe");
    // A running timer would mean that the insertion was taken for a choice and that Zoe would
    // speak again.
    EXPECT_FALSE(Fake(dlg.Timer1Speak).IsActive());
    EXPECT_TRUE(Native.Log.filter(QRegularExpression(QStringLiteral("^speak \\S"))).isEmpty());
    EXPECT_EQ(Reader.Log, gesagt);
    Key(Qt::Key_Home);
    EXPECT_EQ(dlg.GetEinstellungen().Stimme, ScreenReaderToken);

    // A voice gone meanwhile: the rows are listed anew and the learner's row is kept by its name.
    Classic.Listed = false;
    dlg.SetEinstellungen(Beispiel());
    ASSERT_EQ(dlg.StimmenSl, (QStringList{ScreenReaderToken, "Zoe"}));
    Key(Qt::Key_End); // with no current row the first key lands on the screen reader row
    ASSERT_EQ(dlg.GetEinstellungen().Stimme, ScreenReaderToken);
    // Removes Zoe while the other family is still listing, so an existing row has to go and adding
    // rows is no longer enough.
    Native.Voices.clear();
    Classic.FinishListing();
    ASSERT_EQ(dlg.StimmenSl, (QStringList{ScreenReaderToken, "Anna", "Microsoft Hedda"}));
    QStringList zeilen;
    for (int i = 0; i < dlg.Lv2Stimmen->count(); ++i)
        zeilen << dlg.Lv2Stimmen->item(i)->text();
    // The visible rows and the list of names must match one to one, since a row number is used to
    // find the voice.
    EXPECT_EQ(zeilen, dlg.StimmenSl);
    EXPECT_EQ(dlg.GetEinstellungen().Stimme, ScreenReaderToken);

    // A list that completes after the dialog has gone reaches nothing.
    Classic.Listed = false;
    dlg.SetEinstellungen(Beispiel());
    // The dialog is destroyed while a family is still listing. The notice that comes afterwards
    // must not touch it, or the test would crash here.
    Dlg.reset();
    Classic.FinishListing();
}

TEST_F(OptionenDlg, TabOrderNamesAndLayoutAtALargeFont)
{
    TAnzeigeStil stil;
    stil.Font = QFont(QStringLiteral("DejaVu Sans"), 24);
    TOptionenDlg &dlg = Open(Beispiel(), stil);
    // The radio buttons form a single stop, at the checked one. The first control is repeated at
    // the end to show that the round closes. Disabled controls would be skipped, so this order
    // holds only for settings that enable them all.
    const QList<QWidget *> expected{dlg.Cb1ModusUeberschreiben,
                                    dlg.Cb8TextVerschwinden,
                                    dlg.Cb2Korrektur,
                                    dlg.Cb3GrossKlein,
                                    dlg.Cb4Cursor,
                                    dlg.Cb5Protokoll,
                                    dlg.Cb6Mp3Text,
                                    dlg.Cb9FehlerErklaeren,
                                    dlg.Cb7SoundsWiedergeben,
                                    dlg.Lv1Sounds,
                                    dlg.Rg1SapiGruppe->button(1),
                                    dlg.Lv2Stimmen,
                                    dlg.Le1Volume,
                                    dlg.Ud1Volume,
                                    dlg.Le2Rate,
                                    dlg.Ud2Rate,
                                    dlg.Btn1Reset,
                                    dlg.Btn2OK,
                                    dlg.Btn3Abbrechen,
                                    dlg.Cb1ModusUeberschreiben};
    QList<QWidget *> seen{QApplication::focusWidget()};
    QStringList names{QApplication::focusWidget()->accessibleName()};
    for (int i = 1; i < expected.size(); ++i) {
        Key(Qt::Key_Tab);
        seen << QApplication::focusWidget();
        names << QApplication::focusWidget()->accessibleName();
    }
    EXPECT_EQ(seen, expected) << names.join(QLatin1Char(0x7c)).toStdString();
    // An empty name would leave a screen reader with nothing to say for that control.
    EXPECT_FALSE(names.contains(QString())) << names.join('|').toStdString();
    EXPECT_EQ(names.mid(0, 3),
              (QStringList{"Vorlage überschreiben", "Verstecke Vorlage beim Nachtippen", "Korrekturmöglichkeit"}));
    EXPECT_EQ(names.at(7), "Fehler erklären");
    EXPECT_EQ(names.at(12), "Lautstärke (5-100):");
    EXPECT_EQ(names.at(14), "Geschwindigkeit (-10-+10):");

    // The width is measured on the widget that holds the controls, not on the dialog, because that
    // widget scrolls inside it.
    EXPECT_EQ(dlg.Btn1Reset->parentWidget()->width(), 950);
    EXPECT_EQ(dlg.Cb1ModusUeberschreiben->pos(), QPoint(10, 10));
    EXPECT_EQ(dlg.Cb8TextVerschwinden->y(), dlg.Cb1ModusUeberschreiben->geometry().bottom() + 1 + 10);
    // Beside the check boxes of a dialog 950 wide the sounds would be cut: the list goes below them,
    // and every row of both lists is whole.
    EXPECT_EQ(dlg.Lv1Sounds->geometry(),
              QRect(10, dlg.Cb7SoundsWiedergeben->geometry().bottom() + 1 + 10, 930, dlg.Lv1Sounds->height()));
    EXPECT_EQ(dlg.Rg1Sapi->y(), dlg.Lv1Sounds->geometry().bottom() + 1 + 20);
    for (QAbstractItemView *lv : std::initializer_list<QAbstractItemView *>{dlg.Lv1Sounds, dlg.Lv2Stimmen}) {
        // The widest row fits the visible width, and the rows together fit the visible height, so
        // neither list has to scroll.
        EXPECT_LE(lv->sizeHintForColumn(0), lv->viewport()->width());
        EXPECT_GE(lv->viewport()->height(), lv->sizeHintForRow(0) * lv->model()->rowCount());
    }
    EXPECT_EQ(dlg.Rg1Sapi->height(), 5 * dlg.Cb1ModusUeberschreiben->height());
    EXPECT_EQ(dlg.Le1Volume->width(), 3 * dlg.Le1Volume->height());
    EXPECT_FALSE(dlg.Ud1Volume->geometry().intersects(dlg.Le2RateLabel->geometry()));
    EXPECT_FALSE(dlg.Ud1Volume->geometry().intersects(dlg.Le2Rate->geometry()));
    EXPECT_LE(dlg.Ud2Rate->geometry().right(), 950);
    EXPECT_EQ(dlg.Btn2OK->y(), dlg.Btn1Reset->y());
    // The button row starts below the lower of the two fields, because at a large font volume and
    // rate may stand on different rows.
    EXPECT_EQ(dlg.Btn1Reset->y(),
              std::max(dlg.Le1Volume->geometry().bottom(), dlg.Le2Rate->geometry().bottom()) + 1 + 20);
    // Three buttons leave four equal gaps: with buttons 200 wide, (950 - 600) / 4 = 87 in whole
    // pixels.
    EXPECT_EQ(dlg.Btn1Reset->x(), (950 - 3 * dlg.Btn1Reset->width()) / 4);
    // Taller than the screen: the controls scroll inside a dialog that fits it.
    EXPECT_EQ(dlg.Btn1Reset->parentWidget()->height(), dlg.Btn1Reset->geometry().bottom() + 1 + 10);
    EXPECT_LE(dlg.frameGeometry().height(), dlg.screen()->availableGeometry().height());
    EXPECT_GT(dlg.Btn1Reset->width(), 75);

    // Kept for looking at the large-font layout by eye.
    const QString bilder = tw::test::binDir() + QStringLiteral("/../tests/screenshots");
    ASSERT_TRUE(QDir().mkpath(bilder));
    EXPECT_TRUE(dlg.grab().save(bilder + QStringLiteral("/optionen-24pt.png")));
}
