// The converter window, offscreen, with scripted dialogs.
#include "FakeWindowSystem.h"
#include "Haupt.h"
#include "KwRegistry.h"
#include "KwTextFile.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

// Members such as Eingaben, Antworten and SpeichernDatei are set by a test before it calls a form
// handler; Fragen, Fehlermeldungen, InfoText and the counters collect what the handler did. The
// form works on the fixture's object itself, so assigning a new TFakeDialoge() clears script and
// records in one step.
struct TFakeDialoge : IDialoge
{
    // Used up from the front, one entry per prompt. For a conversion the order is width, then
    // title.
    QStringList Eingaben;
    QList<bool> Antworten;
    QStringList Fragen;
    QString OeffnenDatei;
    QString SpeichernDatei;
    // One-based filter entry as the save handler receives it: 1 is RTF, 2 ANSI, 3 UTF-8 and 4
    // UTF-16, as the save tests check.
    int SpeichernEintrag = 1;
    QString SpeichernTitel;
    QStringList Fehlermeldungen;
    QString InfoText;
    // Without a value the font dialog counts as cancelled.
    std::optional<QFont> NeueSchrift;
    int Pieps = 0;
    int Klaenge = 0;

    QString Oeffnen(QWidget *) override { return OeffnenDatei; }
    QString Speichern(QWidget *, const QString &titel, int &eintrag) override
    {
        SpeichernTitel = titel;
        eintrag = SpeichernEintrag;
        return SpeichernDatei;
    }
    QString Eingabe(QWidget *, const QString &, const QString &) override
    {
        // takeFirst() needs a non-empty list, so a used-up script gives a null string instead of
        // stopping the test.
        return Eingaben.isEmpty() ? QString() : Eingaben.takeFirst();
    }
    bool Frage(QWidget *, const QString &text) override
    {
        // Recorded before the answer is looked up, so Fragen also counts questions for which the
        // test scripted no reply.
        Fragen << text;
        // A used-up script answers no.
        return !Antworten.isEmpty() && Antworten.takeFirst();
    }
    bool Schrift(QWidget *, QFont &font) override
    {
        // The caller's font stays untouched unless a new one is scripted, and the return value
        // tells the two cases apart.
        if (NeueSchrift)
            font = *NeueSchrift;
        return NeueSchrift.has_value();
    }
    void Info(QWidget *, const QString &, const QString &text) override { InfoText = text; }
    void Fehler(QWidget *, const QString &text) override { Fehlermeldungen << text; }
    void Piep() override { ++Pieps; }
    void Hinweisklang() override { ++Klaenge; }
};

struct TFakeAnsager : IAnsager
{
    // Text first, then the interrupt flag, in the order they were announced.
    QList<std::pair<QString, bool>> Ausgaben;
    void Output(const QString &text, bool interrupt) override { Ausgaben.append({text, interrupt}); }
};

class TastwandlerFenster : public ::testing::Test
{
protected:
    // The clipboard belongs to the whole process, so text left by an earlier test would enable the
    // paste actions. The window must be active for the focus changes the tests rely on; if it does
    // not become so, the fatal assertion keeps the test body from running.
    void SetUp() override
    {
        QGuiApplication::clipboard()->clear();
        Form.show();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }

    void Fokus(QWidget *w)
    {
        w->setFocus();
        // Handles what the focus change left in the queue, so that the caller checks a settled
        // state.
        QCoreApplication::processEvents();
    }

    // The three fakes are declared before Form because its constructor takes them; destruction
    // runs the other way, so they outlive the window.
    TFakeDialoge Dialoge;
    TFakeAnsager Ansager;
    TFakeWindowSystem Windows;
    TWandlerForm Form{Ansager, Dialoge, Windows};
};

TEST_F(TastwandlerFenster, VerfuegbarkeitBeimStart)
{
    Fokus(Form.RichEdit1);
    for (QAction *a : {Form.MenuAktUmwandeln, Form.MenuDateiSpeichern, Form.MenuBearbeitenAllesMarkieren,
                       Form.MenuBearbeitenKopieren, Form.MenuBearbeitenAusschneiden, Form.MenuBearbeitenLoeschen,
                       Form.MenuBearbeitenRueck, Form.MenuAktZeilenwechsel, Form.PuSpeichern, Form.PuRueck})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(Form.Button1->isEnabled());
    // SetUp emptied the clipboard, so paste starts disabled even though a field has the focus.
    // Setting clipboard text must enable it with no further call to the form.
    EXPECT_FALSE(Form.MenuBearbeitenEinfuegen->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("aus der Ablage"));
    EXPECT_TRUE(Form.MenuBearbeitenEinfuegen->isEnabled());
    EXPECT_TRUE(Form.PuEinfuegen->isEnabled());
}

TEST_F(TastwandlerFenster, VerfuegbarkeitMitText)
{
    Fokus(Form.RichEdit1);
    // Real key events rather than setPlainText(), so the text lands on the undo stack and
    // MenuBearbeitenRueck becomes available.
    QTest::keyClicks(Form.RichEdit1, QStringLiteral("eine Zeile"));
    EXPECT_TRUE(Form.Button1->isEnabled());
    EXPECT_TRUE(Form.MenuAktUmwandeln->isEnabled());
    EXPECT_FALSE(Form.MenuAktZeilenwechsel->isEnabled());
    EXPECT_TRUE(Form.MenuDateiSpeichern->isEnabled());
    EXPECT_TRUE(Form.MenuBearbeitenAllesMarkieren->isEnabled());
    EXPECT_TRUE(Form.MenuBearbeitenRueck->isEnabled());
    EXPECT_FALSE(Form.MenuBearbeitenKopieren->isEnabled());
    Form.MenuBearbeitenAllesMarkieren->trigger();
    EXPECT_TRUE(Form.MenuBearbeitenKopieren->isEnabled());
    EXPECT_TRUE(Form.PuAusschneiden->isEnabled());
    // End drops the selection made by select-all; otherwise Return would replace the whole text.
    QTest::keyClick(Form.RichEdit1, Qt::Key_End);
    QTest::keyClick(Form.RichEdit1, Qt::Key_Return);
    EXPECT_FALSE(Form.MenuAktZeilenwechsel->isEnabled()) << "a final line break adds no line";
    QTest::keyClicks(Form.RichEdit1, QStringLiteral("zwei"));
    EXPECT_TRUE(Form.MenuAktZeilenwechsel->isEnabled());
    // Only blanks: nothing to convert.
    Form.RichEdit1->setPlainText(QStringLiteral("  \t\n "));
    EXPECT_FALSE(Form.Button1->isEnabled());
    // The button has the focus: no field, so nothing to save.
    Form.RichEdit1->setPlainText(QStringLiteral("Text"));
    // With text in the clipboard, only the focus on the button can be what disables paste below.
    QGuiApplication::clipboard()->setText(QStringLiteral("aus der Ablage"));
    Fokus(Form.Button1);
    ASSERT_EQ(Form.focusWidget(), Form.Button1);
    EXPECT_FALSE(Form.MenuDateiSpeichern->isEnabled());
    EXPECT_FALSE(Form.MenuBearbeitenEinfuegen->isEnabled());
    EXPECT_FALSE(Form.PuSpeichern->isEnabled());
}

TEST_F(TastwandlerFenster, UmwandelnDialog)
{
    // Each row scripts width and title. "abc" or an empty width stops at once, a blank title stops
    // after the second prompt, each with one beep. In the fourth row "eins zwei" has 9 characters
    // and does not fit width 5, so it splits at the blank and each part appears twice; the title
    // is trimmed and appears once. "5 Zeichen" is read as 5.
    const struct
    {
        QStringList eingaben;
        bool doppeltS;
        const char *ergebnis; // nullptr: the result field keeps "alt"
        int pieps, klaenge;
    } faelle[] = {
        {{"abc"}, true, nullptr, 1, 0},
        {{""}, true, nullptr, 1, 0},
        {{"20", " \t "}, true, nullptr, 1, 0},
        {{"5", " T "}, true, "T\r\neins\r\neins\r\nzwei\r\nzwei\r\n", 0, 1},
        {{"5 Zeichen", "T"}, false, "T\r\neins\r\nzwei\r\n", 0, 1},
    };
    for (const auto &f : faelle) {
        // Both fields are reset for each row, so "alt" in the result proves that a rejected input
        // changed nothing.
        Form.RichEdit1->setPlainText(QStringLiteral("eins zwei"));
        Form.RichEdit2->setPlainText(QStringLiteral("alt"));
        // A new fake sets the counters back to zero; the expected beeps and sounds are therefore
        // per row, not running totals.
        Dialoge = TFakeDialoge();
        Dialoge.Eingaben = f.eingaben;
        Dialoge.Antworten = {f.doppeltS};
        Form.Button1Click();
        EXPECT_EQ(TWandlerForm::FeldText(Form.RichEdit2), f.ergebnis ? QString::fromUtf8(f.ergebnis) : "alt")
            << f.eingaben.join('|').toStdString();
        EXPECT_EQ(Dialoge.Pieps, f.pieps);
        EXPECT_EQ(Dialoge.Klaenge, f.klaenge);
        // The doubling question comes only after width and title were accepted, so rejected rows
        // must show none.
        EXPECT_EQ(Dialoge.Fragen.size(), f.ergebnis ? 1 : 0);
    }
    // Only blanks in the source: the result field is emptied, no sound.
    Form.RichEdit1->setPlainText(QStringLiteral(" \n\t"));
    Dialoge = TFakeDialoge();
    Dialoge.Eingaben = {"10", "T"};
    Form.Button1Click();
    EXPECT_TRUE(Form.RichEdit2->toPlainText().isEmpty());
    EXPECT_EQ(Dialoge.Klaenge, 0);
    // The focus moves to the result field even when it ends up empty.
    EXPECT_EQ(Form.focusWidget(), Form.RichEdit2);
}

TEST_F(TastwandlerFenster, OeffnenErsetztSonderzeichen)
{
    QTemporaryDir dir;
    // The opening „ and the closing “ become straight quotes and … becomes three dots, while ” is
    // left as it is. The expected text below shows both outcomes side by side.
    Dialoge.OeffnenDatei = tw::test::writeFile(dir, "zitat.txt", QStringLiteral("„Zitat“ … ”Ende”\r\n").toUtf8());
    Form.MenuDateiOeffnenClick();
    EXPECT_EQ(TWandlerForm::FeldText(Form.RichEdit1), QStringLiteral("\"Zitat\" ... ”Ende”\r\n"));
    EXPECT_EQ(Form.focusWidget(), Form.RichEdit1);
    // The cursor has to be at the start of the loaded text, not at its end.
    EXPECT_EQ(Form.RichEdit1->textCursor().position(), 0);
    EXPECT_TRUE(Form.Button1->isEnabled());

    // A file that does not exist gives one message and leaves the text loaded before in place.
    Dialoge.OeffnenDatei = dir.filePath("fehlt.txt");
    Form.MenuDateiOeffnenClick();
    EXPECT_EQ(Dialoge.Fehlermeldungen, QStringList{"Die Datei gibt es nicht."});
    EXPECT_EQ(TWandlerForm::FeldText(Form.RichEdit1), QStringLiteral("\"Zitat\" ... ”Ende”\r\n"));
}

TEST_F(TastwandlerFenster, SpeichernInVierArten)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("Titel\r\nGrüße\r\nGrüße\r\n");
    Form.RichEdit2->setPlainText(text);
    Fokus(Form.RichEdit2);
    const struct
    {
        int eintrag;
        // The first bytes expected in the file. The UTF-16 row starts with the mark FF FE and
        // gives its length of 6 because it contains zero bytes. The ANSI row splits its literal
        // after \xDF, since the hex escape would otherwise swallow the following "e". RTF is
        // checked by its opening only.
        QByteArray anfang;
    } faelle[] = {
        {3, text.toUtf8()},
        {4, QByteArray("\xFF\xFET\0i\0", 6)},
        {2, "Titel\r\nGr\xFC\xDF"
            "e\r\n"},
        {1, "{\\rtf"},
    };
    for (const auto &f : faelle) {
        Dialoge.SpeichernEintrag = f.eintrag;
        // The names have no suffix, so the chosen entry alone can decide the format.
        Dialoge.SpeichernDatei = dir.filePath(QStringLiteral("aus%1").arg(f.eintrag));
        Form.MenuDateiSpeichernClick();
        EXPECT_TRUE(tw::test::readFile(Dialoge.SpeichernDatei).startsWith(f.anfang)) << f.eintrag;
        EXPECT_EQ(Dialoge.SpeichernTitel, "Konvertierten Text speichern unter");
    }
    // startsWith() would accept extra bytes at the end, so the UTF-8 file is also compared in
    // full.
    EXPECT_EQ(tw::test::readFile(dir.filePath("aus3")), text.toUtf8()) << "UTF-8 without byte-order mark";

    Form.RichEdit1->setPlainText(QStringLiteral("Quelle"));
    // Saving takes the field that has the focus; with the source field focused the dialog title
    // changes too.
    Fokus(Form.RichEdit1);
    Dialoge.SpeichernEintrag = 3;
    // The folder "fehlt" was never created, so writing fails and must lead to exactly one error
    // message.
    Dialoge.SpeichernDatei = dir.filePath("fehlt/aus.txt");
    Form.MenuDateiSpeichernClick();
    EXPECT_EQ(Dialoge.SpeichernTitel, "Originaltext speichern unter");
    EXPECT_EQ(Dialoge.Fehlermeldungen.size(), 1);
}

// No-break spaces, line and paragraph separators are characters of the text, not blanks or breaks.
TEST_F(TastwandlerFenster, FelderBehaltenJedesZeichen)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral(u"ab\u00A0cd ef\r\ngh\u2028ij\u2029kl\r\n„x“");
    Dialoge.OeffnenDatei = tw::test::writeFile(dir, "quelle.txt", text.toUtf8());
    Form.MenuDateiOeffnenClick();
    // Only the two curly quotes differ from the file; the no-break space and both separators must
    // come through loading unchanged.
    const QString gelesen = QStringLiteral(u"ab\u00A0cd ef\r\ngh\u2028ij\u2029kl\r\n\"x\"");
    EXPECT_EQ(TWandlerForm::FeldText(Form.RichEdit1), gelesen);

    Dialoge.Eingaben = {"5", "T"};
    Dialoge.Antworten = {false};
    Form.Button1Click();
    EXPECT_EQ(TWandlerForm::FeldText(Form.RichEdit2),
              QStringLiteral(u"T\r\nab\u00A0cd\r\nef\r\ngh\u2028ij\r\n\u2029kl\r\n\"x\"\r\n"));

    // Back to the source field, so that saving writes the loaded text and not the converted one.
    Fokus(Form.RichEdit1);
    Dialoge.SpeichernEintrag = 3;
    Dialoge.SpeichernDatei = dir.filePath("zurueck.txt");
    Form.MenuDateiSpeichernClick();
    EXPECT_EQ(tw::test::readFile(Dialoge.SpeichernDatei), gelesen.toUtf8());

    // Shift+Enter is a line end, as the soft break of a Windows field.
    Form.RichEdit1->clear();
    QTest::keyClicks(Form.RichEdit1, "ab");
    QTest::keyClick(Form.RichEdit1, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(Form.RichEdit1, "cd");
    EXPECT_EQ(TWandlerForm::FeldText(Form.RichEdit1), QStringLiteral("ab\r\ncd"));
}

// The window and tastwerk-cli umwandeln give the same file for the same input: opened,
// converted and saved as UTF-8 against the command line, over random texts.
TEST_F(TastwandlerFenster, GleichWieDieKommandozeile)
{
    QTemporaryDir dir;
    const QStringList teile = {"a",      "b",      "Wort",   " ",      "  ", "\t", "\r\n", "\n", "\r", "\v", "\f",
                               "\u0001", "\u00A0", "\u2028", "\u2029", "ä",  "ß",  "„",    "“",  "…",  "-",  "€"};
    // The fixed seed yields the same texts in each run, so a failing case can be repeated.
    QRandomGenerator rng(2024);
    int umgewandelt = 0;
    for (int n = 0; n < 80; ++n) {
        QString text;
        // Between 0 and 49 pieces; 0 gives an empty file, which has nothing to convert.
        const int laenge = rng.bounded(50);
        for (int i = 0; i < laenge; ++i)
            text += teile[rng.bounded(int(teile.size()))];
        // UTF-8 and UTF-16 files; ANSI where the text fits the code page.
        QByteArray bytes = text.toUtf8();
        // Texts 1, 4, 7 and so on are written as UTF-16, the others as UTF-8 without a mark. FF FE
        // announces little-endian, which the raw utf16() bytes match on a little-endian machine.
        if (n % 3 == 1)
            bytes =
                QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        const QString ein = tw::test::writeFile(dir, QStringLiteral("ein%1.txt").arg(n), bytes);
        // Widths from 5 to 14, narrow enough that many lines have to be broken.
        const QString breite = QString::number(5 + rng.bounded(10));
        // The no-break space in the title must also come out alike on both sides.
        const QString titel = QStringLiteral(u"T\u00A0%1").arg(n);
        const bool doppeltS = rng.bounded(2);

        const QString befehlAus = dir.filePath(QStringLiteral("cli%1.txt").arg(n));
        QProcess cli;
        QStringList args = {"umwandeln", "--breite", breite, "--titel", titel, "--format", "utf8", ein, befehlAus};
        // Position 1 puts the switch right after the subcommand, ahead of the other options.
        if (doppeltS)
            args.insert(1, "--verdoppeln");
        cli.start(tw::test::binDir() + "/tastwerk-cli", args);
        ASSERT_TRUE(cli.waitForFinished(60000));

        // Drops answers that an earlier round may have left unused; they would otherwise shift the
        // width and title of this one.
        Dialoge = TFakeDialoge();
        Dialoge.OeffnenDatei = ein;
        Form.MenuDateiOeffnenClick();
        Dialoge.Eingaben = {breite, titel};
        Dialoge.Antworten = {doppeltS};
        Form.Button1Click();
        // Exit code 1 is the command line's counterpart to a source with nothing to convert.
        // RichEdit2 may still hold the result of an earlier round, so finding it empty shows that
        // the click cleared it.
        if (cli.exitCode() == 1) {
            EXPECT_TRUE(Form.RichEdit2->document()->isEmpty()) << text.toStdString();
            continue;
        }
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        ++umgewandelt;
        Fokus(Form.RichEdit2);
        Dialoge.SpeichernEintrag = 3;
        Dialoge.SpeichernDatei = dir.filePath(QStringLiteral("fenster%1.txt").arg(n));
        Form.MenuDateiSpeichernClick();
        // Whole files are compared byte for byte, so line ends, separators and the lack of a mark
        // count as well.
        ASSERT_EQ(tw::test::readFile(Dialoge.SpeichernDatei), tw::test::readFile(befehlAus))
            << text.toStdString() << " breite " << breite.toStdString();
    }
    // Guards against a test that passes because nearly all rounds took the early exit: more than
    // 60 of the 80 texts must really have been compared.
    EXPECT_GT(umgewandelt, 60);
}

// Answers the next file dialog as the user does: chooses the filter entry with the arrow keys
// in the type list, enters the name and accepts.
void DateidialogBedienen(int eintrag, const QString &name)
{
    // The save handler blocks in the dialog's own event loop, so the answer has to come from a
    // timer started beforehand. It looks for the dialog every 20 ms and deletes itself once it has
    // found it.
    auto *warten = new QTimer;
    QObject::connect(warten, &QTimer::timeout, [=] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        // Stopped before the dialog is handled, so that no further tick can answer it a second
        // time.
        warten->stop();
        warten->deleteLater();
        auto *typ = d->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *feld = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!typ || !feld) {
            ADD_FAILURE() << "not the dialog the test knows";
            // Closes the dialog so that the waiting save handler returns; otherwise the test would
            // hang.
            d->reject();
            return;
        }
        typ->setFocus();
        // The list starts on entry 1, so entry 3 takes two presses of Down.
        for (int i = 1; i < eintrag; ++i)
            QTest::keyClick(typ, Qt::Key_Down);
        feld->setText(name);
        // accept() is protected in QFileDialog but public in QDialog; the cast makes it callable,
        // and the virtual call still runs the file dialog's version.
        static_cast<QDialog *>(d)->accept(); // as the Save button does
    });
    warten->start(20);
}

// The real save dialog: the type list decides the file type and the suffix of a name typed
// without one; a suffix the user types stays.
TEST(TastwandlerSpeichern, DialogWaehltArtUndEndung)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("Titel\r\nGrüße\r\nGrüße\r\n");
    TFakeAnsager ansager;
    // Only the save dialog is the real one; questions, errors and sounds stay scripted and
    // recorded.
    struct TEchterSpeichernDialog : TFakeDialoge
    {
        QString Speichern(QWidget *owner, const QString &titel, int &eintrag) override
        {
            return TQtDialoge().Speichern(owner, titel, eintrag);
        }
    } dialoge;
    TFakeWindowSystem windows;
    TWandlerForm form(ansager, dialoge, windows);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.RichEdit2->setPlainText(text);
    form.RichEdit2->setFocus();
    QCoreApplication::processEvents();
    // The first four rows type no suffix and get the one that belongs to the entry. The last two
    // keep the typed suffix while the entry still sets the content: "brief.RTF" holds UTF-8 text
    // and "notiz.text" holds RTF.
    const struct
    {
        int eintrag;
        const char *getippt, *datei;
        TFileTextType typ;
    } faelle[] = {
        {1, "lektion1", "lektion1.rtf", fttRtf},  {2, "lektion2", "lektion2.txt", fttAnsi},
        {3, "lektion3", "lektion3.txt", fttUtf8}, {4, "lektion4", "lektion4.txt", fttUnicode},
        {3, "brief.RTF", "brief.RTF", fttUtf8},   {1, "notiz.text", "notiz.text", fttRtf},
    };
    for (const auto &f : faelle) {
        // Must come before the click, which returns only after the dialog has closed.
        DateidialogBedienen(f.eintrag, dir.filePath(f.getippt));
        form.MenuDateiSpeichernClick();
        const QString datei = dir.filePath(f.datei);
        ASSERT_TRUE(QFileInfo::exists(datei)) << f.getippt;
        EXPECT_EQ(FileTextType(datei), f.typ) << f.getippt;
        // Each format, RTF included, must load back to the same text with its line ends.
        EXPECT_EQ(LoadTextFromFile(datei), text) << f.getippt;
    }
    // One file per row: a second file under the bare typed name, such as "lektion1" beside
    // "lektion1.rtf", would raise the count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), std::size(faelle));
}

TEST_F(TastwandlerFenster, ZeilenumbruecheEntfernen)
{
    // Inner line breaks become one blank each, so the empty line in the second row leaves two
    // blanks. The result ends with a line break even where the source had none. Answering no
    // leaves the text exactly as it was, without that added ending.
    const struct
    {
        const char *vorher;
        bool jaS;
        const char *nachher;
    } faelle[] = {
        {"Zeile eins\r\nZeile zwei\r\n", true, "Zeile eins Zeile zwei\r\n"},
        {"eins\r\n\r\nzwei", true, "eins  zwei\r\n"},
        {"eins\r\nzwei", false, "eins\r\nzwei"},
    };
    for (const auto &f : faelle) {
        Form.RichEdit1->setPlainText(QString::fromUtf8(f.vorher));
        Dialoge.Antworten = {f.jaS};
        Form.MenuAktZeilenwechselClick();
        EXPECT_EQ(TWandlerForm::FeldText(Form.RichEdit1), QString::fromUtf8(f.nachher));
    }
    // value(0) gives an empty string if nothing was asked, so the check fails cleanly instead of
    // reading past the list.
    EXPECT_EQ(Dialoge.Fragen.value(0), "Sollen alle Zeilenwechsel im Originaltext durch Leerzeichen ersetzt werden?");
}

TEST_F(TastwandlerFenster, FelderMeldenSichUndLabelsFuehrenHin)
{
    // Visiting RichEdit2 first makes the following move to RichEdit1 a real focus change; focusing
    // a field that already has the focus would announce nothing.
    Fokus(Form.RichEdit2);
    Fokus(Form.RichEdit1);
    // Earlier focus changes may have been announced too, so the two entries of interest are taken
    // from the end of the list.
    ASSERT_GE(Ansager.Ausgaben.size(), 2);
    EXPECT_EQ(Ansager.Ausgaben.at(Ansager.Ausgaben.size() - 2), std::make_pair(QString("Konvertiert"), false));
    EXPECT_EQ(Ansager.Ausgaben.last(), std::make_pair(QString("Originaltext"), false));
    QTest::mouseClick(Form.Label2, Qt::LeftButton);
    EXPECT_EQ(Form.focusWidget(), Form.RichEdit2);
    // The casts give the list one element type, which the range-based loop needs to deduce it.
    for (QWidget *w : {static_cast<QWidget *>(Form.RichEdit1), static_cast<QWidget *>(Form.RichEdit2),
                       static_cast<QWidget *>(Form.Button1), static_cast<QWidget *>(Form.Label1)})
        EXPECT_FALSE(w->accessibleName().isEmpty());
}

TEST_F(TastwandlerFenster, SchriftInfoUndKurztasten)
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSize(20);
    Dialoge.NeueSchrift = f;
    Form.MenuAnsichtSchriftartClick();
    // One choice in the dialog must reach both fields and also FontDialog1.
    EXPECT_EQ(Form.RichEdit1->font().pointSize(), 20);
    EXPECT_EQ(Form.RichEdit2->font().pointSize(), 20);
    EXPECT_EQ(Form.FontDialog1.pointSize(), 20);

    Form.MenuHilfeInfoClick();
    EXPECT_TRUE(Dialoge.InfoText.startsWith("Tastwerk-Zeilenkonverter V1.12\nZusatzprogramm für den Tastwerk.\n"
                                            "Es werden Zeilen eines Textes beliebig verkürzt und verdoppelt."));
    EXPECT_EQ(Form.windowTitle(), "Tastwerk-Zeilenkonverter V1.12");
    EXPECT_EQ(Form.MenuDateiOeffnen->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(Form.MenuAktUmwandeln->shortcut(), QKeySequence("Ctrl+U"));
    EXPECT_EQ(Form.MenuAktZeilenwechsel->shortcut(), QKeySequence("Ctrl+E"));
    EXPECT_EQ(Form.MenuDateiBeenden->shortcut(), QKeySequence("Alt+F4"));
    // In Qt a key sequence shared by two enabled actions is ambiguous and triggers neither, so
    // this action carries none.
    EXPECT_TRUE(Form.PuSpeichern->shortcut().isEmpty());
    EXPECT_EQ(Form.PopupMenu1->actions().size(), 7);
}

// Confirmed unchanged, the font dialog gives back the font it was opened with.
TEST(TastwandlerSchrift, DialogBehaeltDenSchnitt)
{
    for (const char *familie : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}) {
        QFont font{QString::fromLatin1(familie)};
        font.setPointSize(20);
        const auto d = NeuerSchriftDialog(nullptr, font);
        d->show();
        // Read without any user action, so a difference from the font passed in can only come from
        // the dialog itself.
        const QFont zurueck = d->currentFont();
        EXPECT_EQ(zurueck.family(), font.family()) << familie;
        EXPECT_FALSE(zurueck.italic()) << familie << ": " << zurueck.styleName().toStdString();
        EXPECT_EQ(zurueck.weight(), QFont::Normal) << familie;
        EXPECT_EQ(zurueck.pointSize(), 20) << familie;
    }
}

TEST(TastwandlerInstanz, HandOffMessageBringsTheWindowToTheFront)
{
    TFakeDialoge dialoge;
    TStillerAnsager ansager;
    TFakeWindowSystem windows;
    TWandlerForm form(ansager, dialoge, windows);
    form.show();
    form.showMinimized();
    // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
    // and the checks can follow directly.
    TProgramMessageEvent message(WM_PROGRAM_SETFOCUS);
    QCoreApplication::sendEvent(&form, &message);
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isVisible());
}

// The real program: the second start ends at once and the first takes its command
// out of the hand-off key.
TEST(TastwandlerInstanz, ZweitesProgrammEndetSofort)
{
    // Both processes share these two temporary folders, so they find each other but not a
    // converter already running in the user's session.
    QTemporaryDir laufzeit, konfig;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", laufzeit.path());
    env.insert("XDG_CONFIG_HOME", konfig.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess erste, zweite;
    for (QProcess *p : {&erste, &zweite})
        p->setProcessEnvironment(env);
    erste.start(tw::test::binDir() + "/Tastwandler");
    ASSERT_TRUE(erste.waitForStarted());
    // The first instance is ready once it has published its window title.
    auto veroeffentlicht = [&] {
        // The title is searched for in the files of the runtime folder, so the test does not
        // depend on their names.
        for (const QFileInfo &f : QDir(laufzeit.path()).entryInfoList(QDir::Files))
            if (tw::test::readFile(f.filePath()).contains("Tastwerk-Zeilenkonverter V1.12"))
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(veroeffentlicht, 10000));
    // Stopped, the first cannot take the command, so it can be seen in the key.
    ::kill(pid_t(erste.processId()), SIGSTOP);
    zweite.start(tw::test::binDir() + "/Tastwandler");
    // The first instance is stopped at this point, so the second can end in time only if it does
    // not wait for a reply.
    EXPECT_TRUE(zweite.waitForFinished(10000));
    EXPECT_EQ(zweite.exitCode(), 0);
    const QString schluessel = konfig.filePath("Tastwerk/Tastwandler.reg");
    EXPECT_TRUE(tw::test::readFile(schluessel).contains("\"ProgramSetFocus\"=\"1\""));
    ::kill(pid_t(erste.processId()), SIGCONT);
    // Once resumed, the first instance takes the command and the key file disappears; polling
    // allows it up to 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(schluessel); }, 10000))
        << "the running converter took the command";
    // Taking the command must not end the running program.
    EXPECT_EQ(erste.state(), QProcess::Running);
    erste.kill();
    // Waits for the killed process to be gone before its QProcess and the temporary folders are
    // destroyed.
    erste.waitForFinished();
}

} // namespace
