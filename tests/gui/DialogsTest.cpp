/*
 * Checks the control metrics, the selection dialog, the end-of-training dialog and the splash
 * screen with real widgets. The dialog tests share one fixture that shows a main window of fixed
 * size, since the expected sizes depend on it; its Show helper waits for the focus before keys are
 * sent. Timers are fakes that run only when a test fires them, and sounds go into a list instead
 * of being played, so the order of showing, waiting and playing can be checked step by step.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "FakeTimers.h"
#include "FertigDlgC.h"
#include "KatDlgC.h"
#include "KwFontMetrics.h"
#include "KwSplashScreen.h"
#include "TestSupport.h"

namespace {

// Used under two names below, so each dialog gets its own test suite while the set-up stays the
// same.
struct MainWindowFixture : ::testing::Test
{
    QMainWindow main;
    void SetUp() override
    {
        main.setGeometry(100, 100, 1000, 700);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    // The waits are needed because keys sent before the window is active could go astray. A failed
    // ASSERT leaves only this helper and not the calling test, so later failures there may just
    // follow from it.
    static void Show(QDialog &dlg)
    {
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        ASSERT_TRUE(QTest::qWaitFor([&dlg] {
            const QWidget *focus = QApplication::focusWidget();
            return focus && focus->window() == &dlg;
        }));
    }
};

using KatDlg = MainWindowFixture;
using FertigDlg = MainWindowFixture;

} // namespace

// Each kind of control adds a fixed margin to the font height: with a height of 17, a button is 29
// high and a line edit 25, while a label gets the bare 17.
TEST(FontMetrics, ControlHeightsFollowTheFont)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    const int h = GetFontHeight(f);
    ASSERT_GT(h, 0);
    QPushButton button;
    QStatusBar status;
    QLineEdit edit;
    QCheckBox check;
    QLabel label;
    EXPECT_EQ(GetControlHeight(f, &button), h + 12);
    EXPECT_EQ(GetControlHeight(f, &status), h + 6);
    EXPECT_EQ(GetControlHeight(f, &edit), h + 8);
    EXPECT_EQ(GetControlHeight(f, &check), h + 8);
    EXPECT_EQ(GetControlHeight(f, &label), h);
    EXPECT_EQ(GetTextWidth(f, QString()), 0);
    EXPECT_GT(GetTextWidthWithSpace(f, QStringLiteral("Weiter")), GetTextWidth(f, QStringLiteral("Weiter")));
    // Without a font of its own a window takes the system's general font.
    EXPECT_EQ(FontOrIconFont(std::nullopt), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

TEST_F(KatDlg, EmptyListOpensAndLayoutFollowsTheMainWindow)
{
    // The large font is chosen so that the buttons must grow beyond their designed size.
    TAnzeigeStil stil;
    stil.Font = QFont(QStringLiteral("DejaVu Sans"), 24);
    TKatDlg dlg(&main, stil);
    dlg.setWindowTitle(QStringLiteral("Trainingsdatei wählen"));
    dlg.SetTitel(QString());
    Show(dlg);
    EXPECT_EQ(dlg.size(), QSize(950, 560));
    // The list takes what the button row leaves: 10 above it and 10 between it and the buttons,
    // which end at the lower edge.
    EXPECT_EQ(dlg.ListBox1->geometry(), QRect(10, 10, 930, 560 - dlg.Btn1Weiter->height() - 20));
    EXPECT_GT(dlg.Btn1Weiter->width(), 75); // a 24-point font outgrows the designed buttons
    EXPECT_GT(dlg.Btn1Weiter->height(), 25);
    // Three equal gaps around two buttons. With buttons 200 wide the gap is (950 - 400) / 3 = 183,
    // and the second button starts at 2 * 183 + 200 = 566.
    EXPECT_EQ(dlg.Btn1Weiter->x(), (950 - 2 * dlg.Btn1Weiter->width()) / 3);
    EXPECT_EQ(dlg.Btn2Abbrechen->x(), 2 * dlg.Btn1Weiter->x() + dlg.Btn1Weiter->width());
    EXPECT_EQ(dlg.ListBox1->accessibleName(), QStringLiteral("Trainingsdatei wählen"));
    EXPECT_TRUE(dlg.ListBox1->hasFocus());
    QTest::keyClick(dlg.ListBox1, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Enter accepts even an empty list, so a caller has to check for -1 although the result is
    // Accepted.
    EXPECT_EQ(dlg.ItemIndex(), -1);
}

TEST_F(KatDlg, ChoosesWithArrowsAndCancelsWithEscape)
{
    TKatDlg dlg(&main);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Trainingsbereich wählen"));
    // One row for each line of the text. From row 0 a single step down gives index 1.
    dlg.SetTitel(QStringLiteral("A\r\nä\r\nb"));
    dlg.SetItemIndex(0);
    Show(dlg);
    QTest::keyClick(dlg.ListBox1, Qt::Key_Down);
    QTest::keyClick(dlg.ListBox1, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.ItemIndex(), 1);

    // The same dialog is shown again, and its result must now come from Escape and not from the
    // first run.
    Show(dlg);
    QTest::keyClick(dlg.ListBox1, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(FertigDlg, LastFileShowsTwoButtonsWithEqualGaps)
{
    QStringList played;
    TFertigDlg dlg(&main, {}, FakeTimerMachen);
    // With EndeS set there is no next file, so the button for going on is hidden and the two
    // others share the width.
    dlg.EndeS = true;
    dlg.PlaySound = [&](const QString &f) { played << f; };
    // The folder does not exist, so the timer below finds no sound file and PlaySound must not be
    // called.
    dlg.SoundsOrdner = tw::test::sourceDir() + QStringLiteral("/no-such-folder/");
    dlg.SetText(QStringLiteral("Trainingstitel: \"Grundreihe\""));
    Show(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Das Training ist abgeschlossen"));
    // Read as the dialog opens, not only its first line.
    EXPECT_EQ(dlg.RichEdit1->accessibleName(),
              QStringLiteral("Das Training ist abgeschlossen: Trainingstitel: \"Grundreihe\""));
    EXPECT_FALSE(dlg.Btn1Weiter->isVisible());
    ASSERT_TRUE(dlg.Btn2Wiederholen->isVisible());
    ASSERT_TRUE(dlg.Btn3Abbrechen->isVisible());
    const int w = dlg.Btn2Wiederholen->width();
    const int gapLeft = dlg.Btn2Wiederholen->x();
    const int gapMid = dlg.Btn3Abbrechen->x() - (dlg.Btn2Wiederholen->x() + w);
    const int gapRight = dlg.width() - (dlg.Btn3Abbrechen->x() + w);
    // Dividing by three can leave up to 2 pixels over, hence the tolerance. A width of 700 with
    // buttons of 199 leaves 302, giving gaps of 100, 100 and 102.
    EXPECT_LE(std::abs(gapLeft - gapMid), 1);
    EXPECT_LE(std::abs(gapRight - gapMid), 2);

    // Enter and Ctrl+W do nothing without Weiter; no sound file means silence.
    QTest::keyClick(dlg.RichEdit1, Qt::Key_Return);
    QTest::keyClick(dlg.RichEdit1, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(Fake(dlg.TimerPlay).Fire());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(played.isEmpty());
    // Repeating has a result code of its own, so the caller can tell it from accepting and
    // cancelling.
    QTest::keyClick(dlg.RichEdit1, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(dlg.result(), TFertigDlg::Retry);
}

TEST_F(FertigDlg, NextFileWithEnterAndSound)
{
    QTemporaryDir dir;
    // Only the existence of the file matters, because PlaySound just records the path; the content
    // need not be a playable sound.
    tw::test::writeFile(dir, QStringLiteral("Fertig.wav"), "RIFF");
    QStringList played;
    TFertigDlg dlg(&main, {}, FakeTimerMachen);
    dlg.SoundsOrdner = dir.path() + u'/';
    dlg.PlaySound = [&](const QString &f) { played << f; };
    Show(dlg);
    EXPECT_TRUE(played.isEmpty()) << "the sound follows the shown dialog";
    ASSERT_TRUE(Fake(dlg.TimerPlay).Fire());
    EXPECT_EQ(played, QStringList{dir.filePath(QStringLiteral("Fertig.wav"))});
    EXPECT_TRUE(dlg.Btn1Weiter->isVisible());
    EXPECT_EQ(dlg.height(), 490);
    // With the button for going on visible, Enter in the text accepts, while it had no effect in
    // the dialog for the last file.
    QTest::keyClick(dlg.RichEdit1, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(FertigDlg, LogShowsOnlyCloseCentredAndCopiesAllText)
{
    QTemporaryDir dir;
    tw::test::writeFile(dir, QStringLiteral("Fertig.wav"), "RIFF");
    QStringList played;
    TFertigDlg dlg(&main, {}, FakeTimerMachen);
    // FertigS false turns the same dialog into a reader for the log, with another title and more
    // height. The sound file exists, so the silence checked below comes from SoundS alone.
    dlg.FertigS = false;
    dlg.EndeS = true;
    dlg.SoundS = false;
    dlg.SoundsOrdner = dir.path() + u'/';
    dlg.PlaySound = [&](const QString &f) { played << f; };
    dlg.SetText(QStringLiteral("Zeile eins\nZeile zwei"));
    Show(dlg);
    ASSERT_TRUE(Fake(dlg.TimerPlay).Fire());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Protokoll lesen"));
    EXPECT_EQ(dlg.height(), 665);
    EXPECT_FALSE(dlg.Btn1Weiter->isVisible());
    EXPECT_FALSE(dlg.Btn2Wiederholen->isVisible());
    EXPECT_EQ(dlg.Btn3Abbrechen->x(), (dlg.width() - dlg.Btn3Abbrechen->width()) / 2);
    EXPECT_TRUE(played.isEmpty());

    QTextCursor c = dlg.RichEdit1->textCursor();
    // Selects positions 2 to 5, the "ile" of the first word. Copying must still take the whole
    // text and leave this selection as it was.
    c.setPosition(2);
    c.setPosition(5, QTextCursor::KeepAnchor);
    dlg.RichEdit1->setTextCursor(c);
    dlg.PuKopieren->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Zeile eins\nZeile zwei"));
    EXPECT_EQ(dlg.RichEdit1->textCursor().selectionStart(), 2);
    EXPECT_EQ(dlg.RichEdit1->textCursor().selectionEnd(), 5);

    // The repeat button is hidden here, so its shortcut has no effect either; Ctrl+F4 still
    // closes.
    QTest::keyClick(dlg.RichEdit1, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(dlg.RichEdit1, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(Splash, PicturesAndFailures)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Tastwerk"));
    // The extension of the program is replaced by .ss; a program name without one gets it added.
    EXPECT_EQ(TSplashScreenForm::SplashFilename(dir.filePath(QStringLiteral("Tastwerk.exe"))),
              dir.filePath(QStringLiteral("Tastwerk.ss")));
    const QString ss = TSplashScreenForm::SplashFilename(program);

    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // Both formats are stored under the same .ss name, so the picture type has to be found from
    // the content and not from the extension.
    for (const char *format : {"JPEG", "BMP"}) {
        ASSERT_TRUE(picture.save(ss, format));
        TSplashScreenForm form(nullptr, ss, FakeTimerMachen);
        form.show();
        EXPECT_FALSE(Fake(form.Timer1).IsActive()) << format << ": a picture stays until the start has ended";
        EXPECT_TRUE(form.isVisible()) << format;
        EXPECT_EQ(form.size(), QSize(400, 300)) << format;
    }

    // Overwrites the picture with text. The window still appears, but this time its timer is
    // running, and firing it closes the window.
    tw::test::writeFile(dir, QStringLiteral("Tastwerk.ss"), "kein Bild");
    TSplashScreenForm form(nullptr, ss, FakeTimerMachen);
    form.show();
    EXPECT_TRUE(form.isVisible());
    ASSERT_TRUE(Fake(form.Timer1).Fire());
    EXPECT_FALSE(form.isVisible()); // closes itself at once

    // Without a splash file the start goes on at once; loading keeps it waiting in steps of 25 ms.
    int polls = 0;
    // The callback waits up to the given time and returns true once loading is done. It is called
    // until then, here three times.
    SplashZeigen(dir.filePath(QStringLiteral("Anderes")), [&](int maxMs) {
        EXPECT_EQ(maxMs, 25);
        return ++polls == 3;
    });
    EXPECT_EQ(polls, 3);
}
