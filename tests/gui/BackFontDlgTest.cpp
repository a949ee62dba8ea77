// The font and background dialog, offscreen, driven by keys; questions answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "FakeScreenReaders.h"
#include "FakeTimers.h"
#include "KwBackFontDlg.h"
#include "KwFontMetrics.h"
#include "KwHintergrund.h"
#include "KwShell.h"
#include "KwUpDown.h"
#include "SpeechPlatform.h"
#include "TestSupport.h"
#include "TolkSRD.h"

namespace {

// Packs a colour with red in the lowest byte, then green, then blue: (166, 202, 240) gives 166 +
// 256 * 202 + 65536 * 240 = 15780518, or 0xF0CAA6. The order is the reverse of the usual 0xRRGGBB,
// so swapping the arguments would only show on colours whose red and blue differ.
constexpr quint32 Rgb(int r, int g, int b)
{
    return quint32(r) + 256u * quint32(g) + 65536u * quint32(b);
}

// The table has 17 entries with indices 0 to 16. The cases step past both ends, 17 and -1, and
// each of those must come back as entry 0 rather than fail.
TEST(Colors, TableValuesNamesAndOutOfRange)
{
    const TColors colors;
    ASSERT_EQ(colors.Count(), 17);
    const struct
    {
        int Index;
        const char *Name;
        quint32 Color;
    } cases[] = {
        {0, "Schwarz", Rgb(0, 0, 0)},        {1, "Weiß", Rgb(255, 255, 255)},   {5, "Himmelblau", Rgb(166, 202, 240)},
        {8, "Minzgrün", Rgb(192, 220, 192)}, {13, "Violett", Rgb(128, 0, 128)}, {15, "Silber", Rgb(192, 192, 192)},
        {16, "Braun", Rgb(128, 0, 0)},       {17, "Schwarz", Rgb(0, 0, 0)},     {-1, "Schwarz", Rgb(0, 0, 0)}};
    for (const auto &c : cases) {
        // Adds the index to any failure message, since all cases share the same two checks.
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(colors.Items(c.Index).Name, QString::fromUtf8(c.Name));
        EXPECT_EQ(colors.Items(c.Index).Color, c.Color);
    }
    // The fallback entry carries its own index 0, not the 17 that was asked for.
    EXPECT_EQ(colors.Items(17).Index, 0);
    EXPECT_EQ(colors.Items(5).QtColor(), QColor(166, 202, 240));

    // The list starts with an old entry, so a size of 17 after filling shows that the contents are
    // replaced and not appended to; 18 would mean that "alt" had survived.
    QStringList sl{QStringLiteral("alt")};
    colors.FillStringList(sl, true);
    ASSERT_EQ(sl.size(), 17);
    EXPECT_EQ(sl.first(), QStringLiteral("Schwarz (Hintergrund)"));
    colors.FillStringList(sl, false);
    EXPECT_EQ(sl.at(6), QStringLiteral("Blaugrün"));

    TColorName found;
    ASSERT_TRUE(colors.FindColor(Rgb(128, 128, 128), found));
    EXPECT_EQ(found.Name, QStringLiteral("Grau"));
    // Only an exact match counts: (1, 2, 3) lies close to black and is still reported as not
    // found.
    EXPECT_FALSE(colors.FindColor(Rgb(1, 2, 3), found));

    // Own names and an own suffix replace the texts only. Entry 16 becomes "F16/H" while its
    // colour stays (128, 0, 0), so names belong to positions in the table, not to colours.
    std::array<QString, ColorCount> names;
    for (int i = 0; i < ColorCount; ++i)
        names[std::size_t(i)] = QStringLiteral("F%1").arg(i);
    const TColors own(names, QStringLiteral("/H"));
    own.FillStringList(sl, true);
    EXPECT_EQ(sl.at(16), QStringLiteral("F16/H"));
    EXPECT_EQ(own.Items(16).Color, Rgb(128, 0, 0));
}

// Completion works field by field, and for the colour names entry by entry: setting entry 2 leaves
// entry 1 to be filled with its default. The caller can therefore hand over a mostly empty
// structure.
TEST(Colors, TextsCompletionKeepsGivenAndFillsEmpty)
{
    TBackFontDlgTexts t;
    t.WindowCaption = QStringLiteral("Schrift");
    t.TolkFontName = QStringLiteral("Font %s");
    t.ColorNames[2] = QStringLiteral("Zitrone");
    const TBackFontDlgTexts c = t.Completed();
    EXPECT_EQ(c.WindowCaption, QStringLiteral("Schrift"));
    EXPECT_EQ(c.TolkFontName, QStringLiteral("Font %s"));
    EXPECT_EQ(c.ColorNames[2], QStringLiteral("Zitrone"));
    EXPECT_EQ(c.ColorNames[1], QStringLiteral("Weiß"));
    // The default still holds its placeholders here; they are filled with the size limits later.
    // The & marks the access key of the label.
    EXPECT_EQ(c.FontSizeCaption, QStringLiteral("Schrift&größe (%d-%d):"));
    EXPECT_EQ(c.BackgroundSuffix, QStringLiteral(" (Hintergrund)"));
    EXPECT_EQ(c.EqualColorsQuestion,
              QStringLiteral("Schriftfarbe und Hintergrundfarbe sind identisch!\r\nSoll trotzdem fortgesetzt werden?"));
    // The values go into the placeholders in the order given: smallest size, largest size, current
    // size.
    EXPECT_EQ(FormatText(c.TolkFontSize, {"5", "35", "12"}), QStringLiteral("Schriftgröße (5 bis 35): 12"));
}

// The list has 19 rows against 17 entries in the colour table, so a row number here and a table
// index are different things and must not be exchanged.
TEST(Hintergrund, NumbersColoursAndMapping)
{
    THintergrundForm form(nullptr, 125, 10);
    ASSERT_EQ(form.LbHintergrund->count(), 19);
    EXPECT_EQ(form.LbHintergrund->item(12)->text(), QStringLiteral("Dunkelgrau"));
    EXPECT_EQ(form.LbHintergrund->item(17)->text(), QStringLiteral("Silber"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Schrifthintergrund wählen"));
    form.SetHintergrundNr(12);
    EXPECT_EQ(form.HintergrundNr(), 12);
    EXPECT_EQ(form.HintergrundFarbe(), QColor(128, 128, 128));
    form.SetHintergrundNr(5);
    EXPECT_EQ(form.HintergrundFarbe(), QColor(166, 202, 240));
    // Row 5 is chosen before each wrong number, so the check can tell falling back to row 0 from
    // simply keeping the previous choice.
    for (int falsch : {19, -1}) {
        form.SetHintergrundNr(5);
        form.SetHintergrundNr(falsch);
        EXPECT_EQ(form.HintergrundNr(), 0) << falsch;
        EXPECT_EQ(form.HintergrundFarbe(), QColor(0, 0, 0));
    }
    const TColors colors;
    // The number returned for a table colour is not its table index: entry 15 gives 13 and entry
    // 13 gives 15, while entry 11 gives 11. A colour outside the table, such as (1, 2, 3), gives 1
    // and not 0, which is black's number.
    EXPECT_EQ(HintergrundNrZuFarbe(colors.Items(15).QtColor()), 13); // Silber
    EXPECT_EQ(HintergrundNrZuFarbe(colors.Items(13).QtColor()), 15); // Violett
    EXPECT_EQ(HintergrundNrZuFarbe(colors.Items(11).QtColor()), 11); // Grau
    EXPECT_EQ(HintergrundNrZuFarbe(QColor(0, 0, 0)), 0);
    EXPECT_EQ(HintergrundNrZuFarbe(QColor(1, 2, 3)), 1);
}

// Sets up a main window, a speech platform made of fakes and the dialog under test. The order of
// the members matters: they are destroyed from last to first, so the dialog goes before the screen
// reader manager and the main window it was given, and the manager goes before the platform and
// the fakes behind it.
struct BackFontDlg : ::testing::Test
{
    QMainWindow Main;
    TFakeScreenReaderProbe Probe;
    TFakeSpeechService Reader;
    TFakeBrailleDisplay Display;
    TSpeechPlatform Platform;
    std::unique_ptr<TTolkSRD> Tolk;
    std::unique_ptr<TBackFontDlg> Dlg;
    // Fonts holds the installed families in the order the dialog must list them. Fragen collects
    // the text of each question the dialog asks, across all dialogs opened in one test.
    QStringList Fonts, Fragen;
    // Answers for coming questions, used up from the front. With none left the answer is no, so an
    // unexpected question cannot confirm the dialog by accident.
    QList<bool> Antworten;
    int Pieps = 0;

    void SetUp() override
    {
        // The fakes are connected before the manager is built and loaded from the platform.
        Probe.Running = true;
        Platform.ScreenReaderProbe = &Probe;
        Platform.ScreenReaderSpeech = &Reader;
        Platform.BrailleDisplay = &Display;
        Tolk = std::make_unique<TTolkSRD>(Platform);
        Tolk->Load();
        Fonts = QFontDatabase::families();
        // Several tests choose the second family with Fonts.at(1). Skipping here also keeps the
        // test body from running, so that access stays within the list.
        if (Fonts.size() < 2)
            GTEST_SKIP() << "needs two installed fonts";
        // The dialog is centred over this window, so it needs a known place and must really be on
        // the screen before a dialog opens.
        Main.setGeometry(100, 100, 1200, 900);
        Main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main));
    }
    // The main window is the dialog's parent and would delete it as a child. Releasing it here,
    // while the parent still exists, keeps it from being deleted twice.
    void TearDown() override { Dlg.reset(); }

    QFont Schrift(const QString &family, int size, bool bold = false) const
    {
        QFont f(family);
        f.setPointSize(size);
        f.setBold(bold);
        return f;
    }

    // Shows the dialog and fires its timer, which moves the focus from Abbrechen to the font list.
    TBackFontDlg &Open(const QFont &font, const QColor &fontColor, const QColor &back, bool mitTolk = true,
                       const TBackFontDlgTexts &texts = {})
    {
        // A second call builds the new dialog first and then destroys the old one, so a reference
        // returned by an earlier call is dangling from here on. The timer comes from a factory of
        // fakes, which lets the test decide when it fires.
        Dlg = std::make_unique<TBackFontDlg>(&Main, back, font, fontColor, texts, mitTolk ? Tolk.get() : nullptr,
                                             FakeTimerMachen);
        // Stands in for the message box: it records the question and answers from the queue at
        // once, so no modal window blocks the test.
        Dlg->FrageJaNein = [this](const QString &text) {
            Fragen << text;
            return !Antworten.isEmpty() && Antworten.takeFirst();
        };
        Dlg->Pieps = [this] { ++Pieps; };
        Dlg->show();
        Dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Dlg.get()));
        // The timer may fire only after the focus has settled on the cancel button; otherwise a
        // late activation could change the focus again after the timer has moved it.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == Dlg->Btn2Cancel; }));
        EXPECT_TRUE(Fake(Dlg->TimerTolk).Fire());
        EXPECT_EQ(QApplication::focusWidget(), Dlg->LvFonts);
        return *Dlg;
    }
    // Sends the key to whichever widget has the focus, as a keyboard would, so a wrong focus makes
    // the test fail. Some widget must have the focus when this is called.
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    // Counts the log lines that are exactly "say", the text and a final 0. The text is escaped
    // because announcements contain characters such as * and brackets, which have a meaning in a
    // pattern; the anchors keep longer announcements from being counted too.
    int Said(const QString &text) const
    {
        return int(Reader.Log
                       .filter(QRegularExpression(u'^' + QRegularExpression::escape(QStringLiteral("say ") + text) +
                                                  QStringLiteral(" 0$")))
                       .size());
    }
    // Returns the selected row's text with its mark, so "*" in front means the font that was
    // current on opening. Without a selection it is empty, which no family name matches.
    QString Auswahl() const
    {
        const auto sel = Dlg->LvFonts->selectedItems();
        return sel.isEmpty() ? QString() : sel.first()->text(0);
    }
};

// The star is only part of what is shown and spoken. It stands in front of the current font and of
// both current colours, and must be gone from what the dialog returns.
TEST_F(BackFontDlg, CurrentFontMarkedButNewFontPlainAndStartValues)
{
    const QString name = Fonts.at(1);
    TBackFontDlg &dlg = Open(Schrift(name, 14, true), QColor(255, 255, 0), QColor(128, 0, 128));
    ASSERT_EQ(dlg.LvFonts->topLevelItemCount(), Fonts.size());
    EXPECT_EQ(dlg.InstalledFonts(), Fonts) << "the platform's order";
    EXPECT_EQ(Auswahl(), u'*' + name);
    // The first family is not the current one, so it has no star.
    EXPECT_EQ(dlg.LvFonts->topLevelItem(0)->text(0), Fonts.at(0));
    EXPECT_EQ(dlg.LeSize->text(), QStringLiteral("14"));
    EXPECT_EQ(dlg.UpDown1->Position(), 14);
    EXPECT_TRUE(dlg.CbBold->isChecked());
    EXPECT_EQ(dlg.CoBoColors->currentText(), QStringLiteral("*Gelb"));
    EXPECT_EQ(dlg.CoBoBackColors->currentText(), QStringLiteral("*Violett (Hintergrund)"));
    EXPECT_EQ(dlg.CoBoColors->itemText(0), QStringLiteral("Schwarz"));
    // Moving the focus to the font list speaks the selected row once, mark included.
    EXPECT_EQ(Said(QStringLiteral("Schriftart: *") + name), 1) << Reader.Log.join(u'|').toStdString();

    QFont f;
    QColor c;
    dlg.GetNewFont(f, c);
    EXPECT_EQ(f.family(), name);
    EXPECT_EQ(f.pointSize(), 14);
    EXPECT_TRUE(f.bold());
    EXPECT_EQ(c, QColor(255, 255, 0));
    EXPECT_EQ(dlg.NewBackColor(), QColor(128, 0, 128));
}

TEST_F(BackFontDlg, MissingFontShowsItsSubstituteAndUnknownBackgroundStartsUnmarked)
{
    // The system draws a missing font in a substitute; that one is marked and kept.
    const QFont missing = Schrift(QStringLiteral("Keine Solche Schrift"), 12);
    // Asks which family is really used for drawing. The request itself still carries the missing
    // name.
    const QString substitute = QFontInfo(missing).family();
    TBackFontDlg &dlg = Open(missing, QColor(0, 0, 0), QColor(10, 20, 30));
    // A substitute may go by a name that the list of families lacks, for example an alias, so the
    // test accepts both outcomes and expects a mark in just one of them.
    const bool listed = Fonts.contains(substitute, Qt::CaseInsensitive);
    int marked = 0;
    // Each comparison adds 0 or 1, so the sum is the number of marked rows; more than one would
    // mean two fonts claim to be current.
    for (int i = 0; i < dlg.LvFonts->topLevelItemCount(); ++i)
        marked += dlg.LvFonts->topLevelItem(i)->text(0).startsWith(u'*');
    EXPECT_EQ(marked, listed ? 1 : 0);
    if (listed)
        EXPECT_EQ(Auswahl().compare(u'*' + substitute, Qt::CaseInsensitive), 0) << Auswahl().toStdString();
    else
        EXPECT_EQ(Auswahl(), Fonts.at(0)); // nothing better known: the first row
    QFont f;
    QColor c;
    dlg.GetNewFont(f, c);
    EXPECT_NE(f.family(), missing.family());

    // (10, 20, 30) is not in the table, so the first entry is selected without a star. Confirming
    // such a dialog therefore returns black and not the colour that was passed in, while the text
    // colour is known and keeps its mark.
    EXPECT_EQ(dlg.CoBoBackColors->currentIndex(), 0);
    EXPECT_EQ(dlg.CoBoBackColors->currentText(), QStringLiteral("Schwarz (Hintergrund)"));
    EXPECT_EQ(dlg.CoBoColors->currentText(), QStringLiteral("*Schwarz"));
    EXPECT_EQ(dlg.NewBackColor(), QColor(0, 0, 0));
}

// Sizes from 5 to 35 are valid. The OK button follows the text while it is typed, but the up-down
// control takes the number over only with an arrow key, on leaving the field or on confirming.
TEST_F(BackFontDlg, SizeFieldRangeFocusOutAndNoPasting)
{
    TBackFontDlg &dlg = Open(Schrift(Fonts.at(0), 12), Qt::black, Qt::white);
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dlg.LeSize);
    // Empties the field and types the text with single keys, so that the field's own input rules
    // apply, which setText would pass by. An empty text leaves the field empty.
    const auto tippe = [&dlg](const QString &text) {
        QTest::keyClick(dlg.LeSize, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(dlg.LeSize, Qt::Key_Backspace);
        QTest::keyClicks(dlg.LeSize, text);
    };
    const struct
    {
        // 5 and 35 are the ends of the range, and 4 and 36 lie one step outside. A leading zero is
        // accepted, since "05" is still 5.
        const char *Text;
        bool Ok;
    } cases[] = {{"4", false}, {"36", false}, {"", false}, {"35", true}, {"5", true}, {"05", true}, {"x", false}};
    for (const auto &c : cases) {
        tippe(QString::fromLatin1(c.Text));
        EXPECT_EQ(dlg.Btn1OK->isEnabled(), c.Ok) << c.Text << " -> " << dlg.LeSize->text().toStdString();
    }
    tippe(QStringLiteral("123"));
    EXPECT_EQ(dlg.LeSize->text(), QStringLiteral("12")) << "two digits at most";

    // The field holds one digit and has room for a second, so a paste that worked would show 27.
    // The unchanged "2" and a single beep prove that the paste was refused.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    tippe(QStringLiteral("2"));
    // Drops whatever was counted while typing above.
    Pieps = 0;
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg.LeSize->text(), QStringLiteral("2"));
    EXPECT_EQ(Pieps, 1);

    tippe(QStringLiteral("20"));
    Key(Qt::Key_Up);
    EXPECT_EQ(dlg.LeSize->text(), QStringLiteral("21")) << "arrows step from the typed number";
    EXPECT_EQ(dlg.UpDown1->Position(), 21);
    // Leaving the empty field puts in the smallest size, 5, and with a valid number back in place
    // OK is enabled again.
    tippe(QString());
    Key(Qt::Key_Tab);
    EXPECT_EQ(dlg.UpDown1->Position(), 5);
    EXPECT_EQ(dlg.LeSize->text(), QStringLiteral("5"));
    EXPECT_TRUE(dlg.Btn1OK->isEnabled());

    Key(Qt::Key_Backtab);
    // Enter is pressed with the focus still in the field, so 27 has to be taken over without the
    // focus leaving first.
    tippe(QStringLiteral("27"));
    Key(Qt::Key_Return);
    ASSERT_FALSE(dlg.isVisible()) << "OK is the default button";
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    QFont f;
    QColor c;
    dlg.GetNewFont(f, c);
    EXPECT_EQ(f.pointSize(), 27) << "a typed size counts when confirmed with Enter";
}

TEST_F(BackFontDlg, PreviewFollowsEveryChoice)
{
    // Italic and underline are set only to show that they do not reach the preview.
    QFont start = Schrift(Fonts.at(0), 12);
    start.setItalic(true);
    start.setUnderline(true);
    TBackFontDlg &dlg = Open(start, Qt::black, Qt::white);
    EXPECT_EQ(dlg.EditTest->text(), QStringLiteral("Das ist eine Vorschau, wie der Text aussehen wird."));
    EXPECT_FALSE(dlg.EditTest->font().italic()) << "the dialog decides only boldness";

    // The focus is in the font list after opening, so one step down goes from the first family to
    // the second.
    Key(Qt::Key_Down);
    EXPECT_EQ(dlg.EditTest->font().family(), Fonts.at(1));
    dlg.CbBold->click();
    EXPECT_TRUE(dlg.EditTest->font().bold());
    // The boxes use the indices of the colour table: 12 is red, and 4 further down is dark blue.
    // Text and background land in different palette roles of the preview.
    dlg.CoBoColors->setCurrentIndex(12);
    EXPECT_EQ(dlg.EditTest->palette().color(QPalette::Text), QColor(255, 0, 0));
    dlg.CoBoBackColors->setCurrentIndex(4);
    EXPECT_EQ(dlg.EditTest->palette().color(QPalette::Base), QColor(0, 0, 128));
    dlg.UpDown1->setFocus();
    Key(Qt::Key_Up);
    EXPECT_EQ(dlg.EditTest->font().pointSize(), 13);
    EXPECT_EQ(dlg.LeSize->text(), QStringLiteral("13"));

    // Its menu: select-all needs text, copy needs a selection.
    dlg.EditTest->deselect();
    // The menu is opened again after each change of the selection, because its entries are
    // compared with the selection at the moment it is shown.
    dlg.PuMenuVorschau->popup(dlg.EditTest->mapToGlobal(QPoint(2, 2)));
    EXPECT_TRUE(dlg.PuVorschauAllesMarkieren->isEnabled());
    EXPECT_FALSE(dlg.PuVorschauKopieren->isEnabled());
    dlg.PuMenuVorschau->hide();
    // Select-all also moves the focus into the preview, so the marked text is where the next key
    // goes.
    dlg.PuVorschauAllesMarkieren->trigger();
    EXPECT_EQ(QApplication::focusWidget(), dlg.EditTest);
    EXPECT_EQ(dlg.EditTest->selectedText(), dlg.EditTest->text());
    dlg.PuMenuVorschau->popup(dlg.EditTest->mapToGlobal(QPoint(2, 2)));
    EXPECT_TRUE(dlg.PuVorschauKopieren->isEnabled());
    dlg.PuMenuVorschau->hide();
    // Emptied first, so the text found afterwards can only come from the copy command.
    QApplication::clipboard()->clear();
    dlg.PuVorschauKopieren->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), dlg.EditTest->text());
}

TEST_F(BackFontDlg, EqualColoursAskOnOkOnly)
{
    // Black on black counts as equal although the two boxes show different texts, because the
    // background names carry a suffix.
    TBackFontDlg &dlg = Open(Schrift(Fonts.at(0), 12), Qt::black, Qt::black);
    EXPECT_EQ(dlg.CoBoBackColors->currentText(), QStringLiteral("*Schwarz (Hintergrund)"));
    // Answering no keeps the dialog open and moves the focus to the text colour, where the clash
    // can be corrected.
    Antworten = {false};
    dlg.Btn1OK->click();
    ASSERT_EQ(Fragen.size(), 1);
    EXPECT_EQ(Fragen.first(), dlg.Texts().EqualColorsQuestion);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dlg.CoBoColors);

    Key(Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(Fragen.size(), 1) << "Cancel never asks";

    // This destroys the first dialog, so dlg is not used below. The list of questions belongs to
    // the fixture and keeps its first entry, hence the 2.
    TBackFontDlg &again = Open(Schrift(Fonts.at(0), 12), Qt::black, Qt::black);
    Antworten = {true};
    again.Btn1OK->click();
    EXPECT_EQ(Fragen.size(), 2);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.result(), QDialog::Accepted);

    // Different colours close without a question.
    TBackFontDlg &third = Open(Schrift(Fonts.at(0), 12), Qt::black, Qt::white);
    third.Btn1OK->click();
    EXPECT_EQ(Fragen.size(), 2);
    EXPECT_EQ(third.result(), QDialog::Accepted);
}

// Tabs once round the dialog, starting from the font list. The list stands last in the expected
// order because the ninth step returns to it.
TEST_F(BackFontDlg, TabOrderAnnouncementsAndNames)
{
    TBackFontDlg &dlg = Open(Schrift(Fonts.at(0), 12), QColor(0, 0, 255), Qt::white);
    const QList<QWidget *> order{dlg.LeSize,   dlg.UpDown1, dlg.CbBold,     dlg.CoBoColors, dlg.CoBoBackColors,
                                 dlg.EditTest, dlg.Btn1OK,  dlg.Btn2Cancel, dlg.LvFonts};
    for (QWidget *w : order) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w) << w->accessibleName().toStdString();
        EXPECT_FALSE(w->accessibleName().isEmpty());
    }
    EXPECT_EQ(dlg.EditTest->selectedText(), QString()) << "the preview does not select itself";
    EXPECT_EQ(dlg.LeSize->accessibleName(), QStringLiteral("Schriftgröße (5-35):"));
    // Spoken once on opening and once when the round ends in the list again.
    EXPECT_EQ(Said(QStringLiteral("Schriftart: *") + Fonts.at(0)), 2);
    EXPECT_EQ(Said(QStringLiteral("Schriftgröße (5 bis 35): 12")), 1);
    EXPECT_EQ(Said(QStringLiteral("Schriftfarbe: *Blau")), 1);
    EXPECT_EQ(Said(QStringLiteral("Hintergrundfarbe: *Weiß (Hintergrund)")), 1);
    // Twice the font, once the size and once each colour make 5, so the buttons, the check box,
    // the up-down control and the preview add no announcement of their own.
    EXPECT_EQ(Reader.Log.filter(QStringLiteral("say ")).size(), 5) << Reader.Log.join(u'|').toStdString();

    // Without a screen reader manager the dialog stays silent.
    Reader.Log.clear();
    // Opened without a manager. The fake reader is still connected to the platform, so an
    // announcement would show up in its log.
    Open(Schrift(Fonts.at(0), 12), Qt::black, Qt::white, false);
    Key(Qt::Key_Tab);
    EXPECT_TRUE(Reader.Log.isEmpty());
}

TEST_F(BackFontDlg, OwnTextsAndLabelClick)
{
    TBackFontDlgTexts t;
    t.WindowCaption = QStringLiteral("Aussehen");
    t.FontSizeCaption = QStringLiteral("&Größe %d/%d");
    t.ColorNames[0] = QStringLiteral("Nacht");
    t.BackgroundSuffix = QStringLiteral(" [H]");
    // (1, 1, 1) is not in the table, so the first background entry is shown without a star and its
    // text is just the own name and the own suffix.
    TBackFontDlg &dlg = Open(Schrift(Fonts.at(0), 12), Qt::white, QColor(1, 1, 1), true, t);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Aussehen"));
    EXPECT_EQ(dlg.LeSizeLabel->text(), QStringLiteral("&Größe 5/35"));
    EXPECT_EQ(dlg.CoBoBackColors->itemText(0), QStringLiteral("Nacht [H]"));
    // This text was not given, so the default is used.
    EXPECT_EQ(dlg.CbBold->text(), QStringLiteral("&Fett"));
    // A click on the label leads to its field, as its access key does.
    QTest::mouseClick(dlg.LeSizeLabel, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), dlg.LeSize);
}

TEST_F(BackFontDlg, LayoutFollowsTheFontAndIsCentredOverItsOwner)
{
    TBackFontDlg &dlg = Open(Schrift(Fonts.at(0), 24), Qt::black, QColor(255, 255, 0));
    const QFont f = Schrift(Fonts.at(0), 24);
    // One button height is the unit of the layout: the font list is six of them high, so it grows
    // with the font.
    const int bh = GetControlHeight(f, dlg.Btn1OK);
    EXPECT_EQ(dlg.Btn1OK->height(), bh);
    EXPECT_EQ(dlg.LvFonts->geometry(), QRect(10, 10, dlg.MaxLvFontsWidth(), 6 * bh));
    EXPECT_GT(dlg.MaxLvFontsWidth(), GetTextWidth(f, QStringLiteral("Schriftart")));
    // QRect::bottom() is the last row inside the rectangle, one less than y plus height. The + 1
    // used here and below turns it into the true edge before the gap is added.
    EXPECT_EQ(dlg.EditTest->y(), dlg.LvFonts->geometry().bottom() + 1 + 20);
    EXPECT_EQ(dlg.EditTest->width(), dlg.width() - 20);
    const int bw = dlg.Btn1OK->width();
    EXPECT_EQ(bw, dlg.Btn2Cancel->width());
    EXPECT_EQ(bw, GetTextWidthWithSpace(dlg.Btn1OK->font(), QStringLiteral("AbbrechenMM")));
    // Two buttons leave three equal gaps. In a dialog 620 wide with buttons of 160, the gap is
    // (620 - 320) / 3 = 100, so OK starts at 100 and cancel at 2 * 100 + 160 = 360.
    const int left = (dlg.width() - 2 * bw) / 3;
    EXPECT_EQ(dlg.Btn1OK->x(), left);
    EXPECT_EQ(dlg.Btn2Cancel->x(), 2 * left + bw);
    EXPECT_EQ(dlg.Btn1OK->y(), dlg.EditTest->y() + 5 * dlg.EditTest->height() + 20);
    EXPECT_EQ(dlg.height(), dlg.Btn1OK->geometry().bottom() + 1 + 10);
    EXPECT_EQ(dlg.width(), dlg.CbBold->geometry().right() + 1 + 10);
    EXPECT_EQ(dlg.CbBold->y(), dlg.LeSize->y());
    // A third of the space left beside the list lies above the size field.
    EXPECT_EQ(dlg.LeSize->y(), 10 + (dlg.LvFonts->height() - dlg.LeSize->height()) / 3);
    EXPECT_EQ(dlg.CoBoColors->x(), dlg.LvFonts->geometry().right() + 1 + 10);
    EXPECT_EQ(dlg.CoBoColors->geometry().right() + 1, dlg.width() - 10);
    EXPECT_LT(dlg.LeSizeLabel->geometry().right(), dlg.LeSize->x());
    EXPECT_EQ(dlg.LvFonts->font().pointSize(), 24);
    EXPECT_EQ(dlg.CoBoColors->palette().color(QPalette::Base), QColor(255, 255, 0));
    const QRect owner = Main.frameGeometry();
    // Half of the difference in width goes on each side: an owner at 100 and 1200 wide puts a
    // dialog of 800 at 100 + 400 / 2 = 300.
    EXPECT_EQ(dlg.x(), owner.x() + (owner.width() - dlg.width()) / 2);

    // Kept for looking at the large-font layout by eye.
    const QString bilder = tw::test::binDir() + QStringLiteral("/../tests/screenshots");
    // Saving an image does not create folders, so the path has to exist first.
    ASSERT_TRUE(QDir().mkpath(bilder));
    EXPECT_TRUE(dlg.grab().save(bilder + QStringLiteral("/schrifteinstellungen-24pt.png")));
}

} // namespace
