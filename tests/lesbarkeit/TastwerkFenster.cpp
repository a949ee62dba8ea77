// The trainer's windows for the readability table: the training window during a run, its start
// question, and every dialog it opens, each in the state with the most (and disabled) texts.
#include "Lesbarkeit.h"

#include "FakeClock.h"
#include "FakeRegistry.h"
#include "FakeScreenReaders.h"
#include "FakeShell.h"
#include "FakeSound.h"
#include "FakeTimers.h"
#include "FakeVoices.h"
#include "FakeWindowSystem.h"
#include "FertigDlgC.h"
#include "FortschrittDlgC.h"
#include "Haupt.h"
#include "KatDlgC.h"
#include "KwBackFontDlg.h"
#include "KwDialogBasis.h"
#include "KwShell.h"
#include "MemoFeld.h"
#include "OptionenDlgC.h"
#include "TestSupport.h"
#include "TolkSRD.h"
#include "fake/FakeTrainerDienste.h"
#include "fake/Form1Zugang.h"

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Packs a row's font and pair into the style that the dialogs take in their constructors. The
// pair's Nr is left out here; Faerben() is the place where the number counts.
TAnzeigeStil Stil(const QFont &font, const TFarbpaar &paar)
{
    return {font, paar.Schrift, paar.Hintergrund};
}

// The trainer's window at its usual size, owner of the dialogs (they size themselves after it).
struct TBesitzer
{
    // In the structs that pair this window with a dialog it is declared before the dialog, so the
    // dialog is destroyed first. A QWidget deletes its children: a child dialog still alive when
    // its owner goes would be deleted a second time by its unique_ptr.
    QMainWindow Fenster;
    TBesitzer()
    {
        Fenster.setGeometry(40, 40, 1200, 900);
        Fenster.show();
    }
};

// Questions answered so that the run starts on the first file of the first area.
struct TJaDialoge : IFensterDialoge
{
    // Both questions are answered with yes, so the start never stops at a dialog that nobody is
    // there to close.
    TModalResult FrageJaNein(const QString &) override { return mrYes; }
    TModalResult FrageJaNeinAbbrechen(const QString &) override { return mrYes; }
    void Information(const QString &) override {}
    TModalResult FertigDialog(const TFertigDlgAngaben &) override { return mrCancel; }
    int ListeWaehlen(const QString &, const QString &, int) override { return 0; }
    // False leaves the result argument untouched. The table's font and colours reach the window
    // through Faerben() instead.
    bool Schrifteinstellungen(const TAnzeigeStil &, TTolkSRD *, TAnzeigeStil &) override { return false; }
    bool Optionen(const TEinstellungen &, TEinstellungen &) override { return false; }
    void Info(const QString &) override {}
    void Fortschritt(const QVector<TLaufSumme> &, const QVector<TLaufSumme> &) override {}
};

// A complete trainer on fake services, already in the middle of a run when the constructor
// returns. The steps depend on each other: files first, then the folders computed from them, the
// services, the trainer, the window and at last the start.
struct TTrainerLauf : TFakeTrainerDienste
{
    TFakeVoiceState Stimmen;
    TSpeechPlatform Platform;
    TJaDialoge Dialoge;
    // Dienste, Trainer and Form are each built from what stands above them, so the reverse order
    // of destruction takes the window down first and the services last.
    std::unique_ptr<TTrainerDienste> Dienste;
    std::unique_ptr<TTrainer> Trainer;
    std::unique_ptr<TForm1> Form;

    TTrainerLauf()
    {
        // The program file is empty because its path is what matters: OrdnerBerechnen() gets it
        // below, and the training texts are laid beside it.
        tw::test::writeFile(Dir, QStringLiteral("prog/Tastwerk"), "");
        // The entry Basis matches the name of the folder into which a.txt is written next.
        tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/01.kat"), "0 Grundkurs\n1 Basis\n");
        tw::test::writeFile(Dir, QStringLiteral("prog/Trainingstexte/Basis/a.txt"),
                            "Lektion 1: Die Grundstellung\nfjf jfj fjf\nfjf jfj fjf\nDer Hund bellt\nDer Hund bellt\n");
        // Both user folders lie under Dir as well, so the run works inside the test's own folder.
        // They have to be entered before OrdnerBerechnen() is given Shell.
        Shell.Folders[CSIDL_APPDATA] = Dir.filePath(QStringLiteral("appdata")) + u'/';
        Shell.Folders[CSIDL_PERSONAL] = Dir.filePath(QStringLiteral("docs")) + u'/';
        // The factory is in place before DiensteMachen() receives Platform, so the services are
        // built with the fake voices.
        Platform.AutomationVoice = FakeAutomationVoiceFactory(Stimmen);
        Ordner = OrdnerBerechnen(Shell, Dir.filePath(QStringLiteral("prog/Tastwerk")));
        Dienste = DiensteMachen(Platform);
        Trainer = std::make_unique<TTrainer>(*Dienste);
        Form = std::make_unique<TForm1>(*Trainer, &Dialoge);
        TastwerkStarten(*Trainer, *Form, [this] { Trainer->WarteAufKategorien(); });
        Form->setGeometry(40, 40, 1200, 900);
        Form->show();
        // The run counts as started once the active number is 0 and Memo2 accepts typing.
        // qWaitFor() keeps handling events meanwhile, so timers and posted events can bring this
        // about. A timeout is recorded as a failure, but the constructor goes on.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return Trainer->Lauf().AktivNr() == 0 && !TForm1Zugang(*Form).Memo2->isReadOnly(); }, 5000));
        // Copy mode shows both fields; a few letters typed.
        Trainer->SetModus(mNachtippen);
        // Sets the number to 0 once more after the change of mode, so the letters below are typed
        // at the place the wait above has checked.
        Trainer->Lauf().SetAktivNr(0);
        TForm1Zugang fenster(*Form);
        fenster.Memo2->setFocus();
        for (QChar c : QStringLiteral("fjf")) {
            // Qt's key codes for A to Z equal the codes of the capital letters: 'f' becomes 'F',
            // 0x46, which is Qt::Key_F. The text passed along stays the small letter, and this is
            // what a text field inserts.
            const Qt::Key key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, fenster.Memo2, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, fenster.Memo2, key, QString(c), Qt::NoModifier);
        }
        // Calls the timer's handler directly, so its work is done for the letters just typed
        // without waiting for a tick.
        fenster.Timer1StatusTimer();
    }
};

// The font and background dialog's choice, as the window takes it.
void Faerben(TForm1 *form, const QFont &font, const TFarbpaar &paar)
{
    // Starts from the font already in the settings, so the fields not set here keep their values.
    TTrainingFont f = form->Trainer().Einstellungen().Font;
    f.Name = font.family();
    // pointSize() is -1 for a font whose size was set in pixels, so the table's fonts have to be
    // given in points.
    f.Size = font.pointSize();
    f.Color = TTrainingFont::RgbColor(paar.Schrift.red(), paar.Schrift.green(), paar.Schrift.blue());
    // The background goes in as its number, not as a colour: paar.Hintergrund is not read here, so
    // Nr and Hintergrund of a pair must belong together.
    form->Trainer().SchriftUebernehmen(f, paar.Nr);
}

// The options dialog with fake voices and a fake screen reader. Platform holds plain pointers to
// Probe and Reader, so these must live as long as Tolk and Dlg, which the order of the members
// ensures. For the same reason an object of this type must stay where it was built; the table
// creates it with make_shared and passes on the pointer.
struct TOptionen
{
    TBesitzer Besitzer;
    TFakeVoiceState Classic;
    TFakeScreenReaderProbe Probe;
    TFakeSpeechService Reader;
    TSpeechPlatform Platform;
    std::unique_ptr<TTolkSRD> Tolk;
    std::unique_ptr<TOptionenDlg> Dlg;

    TOptionen(const TAnzeigeStil &stil)
    {
        // Two voices give the dialog names to show even while its voice controls are disabled.
        Classic.Voices = {{"c-hedda", "Microsoft Hedda Desktop - German"}, {"c-anna", "Anna"}};
        Platform.AutomationVoice = FakeAutomationVoiceFactory(Classic);
        // The probe and both platform pointers are set before Tolk is built and loaded, so Load()
        // already meets a running screen reader.
        Probe.Running = true;
        Platform.ScreenReaderProbe = &Probe;
        Platform.ScreenReaderSpeech = &Reader;
        Tolk = std::make_unique<TTolkSRD>(Platform);
        Tolk->Load();
        Dlg = std::make_unique<TOptionenDlg>(&Besitzer.Fenster, *Tolk, Platform, stil, FakeTimerMachen);
        // Overwriting and no speech: the rules disable the hiding switch, the voices and their values.
        TEinstellungen e;
        // The defaults come first because they fill the whole structure; called later, they would
        // undo the two choices below.
        EinstellungenVorgaben(e);
        e.Modus = mUeberschreiben;
        e.Sapi = sapiAus;
        // The settings are applied before show(), so the dialog first appears with its controls
        // already disabled.
        Dlg->SetEinstellungen(e);
        Dlg->show();
    }
};

// Passes the owner of a window to the table and returns the window itself. A shared_ptr<void>
// still remembers how to destroy the real type, so even the structs local to one row are cleaned
// up properly. fenster must belong to ding and is valid only while something holds ding.
template <class T>
QWidget *Halten(std::shared_ptr<void> &halter, std::shared_ptr<T> ding, QWidget *fenster)
{
    // If halter was the last holder of an earlier window, that window is destroyed here, after the
    // new one has been built.
    halter = ding;
    return fenster;
}

// The progress window with a few runs, on the given page (0 the table, 1 the chart).
QWidget *Fortschritt(std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar, int seite)
{
    struct T
    {
        TBesitzer Besitzer;
        std::unique_ptr<TFortschrittDlg> Dlg;
    };
    auto t = std::make_shared<T>();
    // Lines and seconds are the same for each run, so the runs differ in strokes, errors and
    // mix-ups. The first has 620 strokes in 600 seconds, which is 62 a minute, and 31 wrong ones,
    // which is 5 percent.
    const auto lauf = [](int tag, const char *datei, qint64 anschlaege, qint64 falsche, QVector<TVerwechslung> v) {
        TLaufSumme l;
        l.Beginn = QDateTime(QDate(2026, 12, tag), QTime(9, 15));
        l.Bereich = QStringLiteral("Grundkurs");
        // The titles are UTF-8 literals, one of them with an ß, so they need fromUtf8() and not a
        // Latin-1 conversion.
        l.Datei = QString::fromUtf8(datei);
        l.Zeilen = 12;
        l.Anschlaege = anschlaege;
        l.FalscheAnschlaege = falsche;
        l.TippSekunden = 600;
        l.Verwechslungen = std::move(v);
        return l;
    };
    // The r and e mix-up occurs in two runs, 5 times each, one run has no mix-up, and the last one
    // also pairs a space with an empty string.
    const QVector<TLaufSumme> laeufe = {
        lauf(3, "Lektion 1: Die Grundstellung", 620, 31, {{QStringLiteral("r"), QStringLiteral("e"), 5}}),
        lauf(9, "Lektion 2: Groß und klein", 800, 20, {}),
        lauf(16, "Lektion 3: Zahlen", 950, 19,
             {{QStringLiteral("r"), QStringLiteral("e"), 5}, {QStringLiteral(" "), QString(), 2}}),
    };
    // The day passed last is that of the latest run, not the machine's date, so the window does
    // not change from one day to the next.
    t->Dlg =
        std::make_unique<TFortschrittDlg>(&t->Besitzer.Fenster, laeufe, laeufe, Stil(font, paar), QDate(2026, 12, 16));
    t->Dlg->Reiter->setCurrentIndex(seite);
    t->Dlg->show();
    return Halten(halter, t, t->Dlg.get());
}

} // namespace

// Returns the rows without building a window; that happens when a row's Zeigen is called. The
// training window and the file menu can be recoloured while shown. The other rows leave Umfaerben
// empty, because their dialogs get font and colours when they are constructed and need a new
// window for each pair.
std::vector<TFensterArt> Fensterliste()
{
    return {
        {"Trainingsfenster", false,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar) -> QWidget * {
             auto t = std::make_shared<TTrainerLauf>();
             Faerben(t->Form.get(), font, paar);
             return Halten(halter, t, t->Form.get());
         },
         [](QWidget *fenster, const QFont &font, const TFarbpaar &paar) {
             // The cast relies on getting back the very window that this row's Zeigen returned.
             Faerben(static_cast<TForm1 *>(fenster), font, paar);
         }},
        {"Startfrage",
         false,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar) -> QWidget * {
             struct T
             {
                 TBesitzer Besitzer;
                 std::unique_ptr<QMessageBox> Box;
             };
             auto t = std::make_shared<T>();
             t->Box = NeueMeldung(&t->Besitzer.Fenster, QMessageBox::Question, QStringLiteral("Bestätigen"),
                                  QStringLiteral("Willst du jetzt einen Trainingsbereich und eine -datei wählen?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, Stil(font, paar));
             // show() returns at once, while exec() would wait for an answer that nobody gives.
             t->Box->show();
             return Halten(halter, t, t->Box.get());
         },
         {}},
        {"Optionen",
         false,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar) -> QWidget * {
             auto t = std::make_shared<TOptionen>(Stil(font, paar));
             return Halten(halter, t, t->Dlg.get());
         },
         {}},
        {"Schrifteinstellungen",
         false,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar) -> QWidget * {
             struct T
             {
                 TBesitzer Besitzer;
                 std::unique_ptr<TBackFontDlg> Dlg;
             };
             auto t = std::make_shared<T>();
             // This dialog takes no TAnzeigeStil: the background comes first, then the font, then
             // the font colour. Both colours have the same type, so the compiler would not notice
             // them swapped.
             t->Dlg = std::make_unique<TBackFontDlg>(&t->Besitzer.Fenster, paar.Hintergrund, font, paar.Schrift,
                                                     nullptr, FakeTimerMachen);
             t->Dlg->show();
             // As the learner finds it: the focus moved on to the font list.
             EXPECT_TRUE(Fake(t->Dlg->TimerTolk).Fire());
             return Halten(halter, t, t->Dlg.get());
         },
         {}},
        {"Bereichswahl",
         false,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar) -> QWidget * {
             struct T
             {
                 TBesitzer Besitzer;
                 std::unique_ptr<TKatDlg> Dlg;
             };
             auto t = std::make_shared<T>();
             t->Dlg = std::make_unique<TKatDlg>(&t->Besitzer.Fenster, Stil(font, paar));
             t->Dlg->SetTitel(QStringLiteral("Grundkurs\nAufbaukurs: Groß- und Kleinschreibung\nZahlen und Zeichen"));
             // Selects the second and longest of the three titles, so the colours of a selection
             // are seen on a long text too. The index has a meaning only after SetTitel() has
             // filled the list.
             t->Dlg->SetItemIndex(1);
             t->Dlg->show();
             return Halten(halter, t, t->Dlg.get());
         },
         {}},
        {"Abschluss",
         false,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar) -> QWidget * {
             struct T
             {
                 TBesitzer Besitzer;
                 std::unique_ptr<TFertigDlg> Dlg;
             };
             auto t = std::make_shared<T>();
             t->Dlg = std::make_unique<TFertigDlg>(&t->Besitzer.Fenster, Stil(font, paar), FakeTimerMachen);
             t->Dlg->SoundS = false;
             t->Dlg->SetText(QStringLiteral("Trainingstitel: \"Lektion 1: Die Grundstellung\"\nTrainierte Zeilen: 2\n"
                                            "Fehleingaben: 1\nMit der Eingabetaste kann die nächste "
                                            "Trainingsdatei gestartet werden."));
             t->Dlg->show();
             return Halten(halter, t, t->Dlg.get());
         },
         {}},
        {"Protokoll",
         false,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar) -> QWidget * {
             struct T
             {
                 TBesitzer Besitzer;
                 std::unique_ptr<TFertigDlg> Dlg;
             };
             auto t = std::make_shared<T>();
             t->Dlg = std::make_unique<TFertigDlg>(&t->Besitzer.Fenster, Stil(font, paar), FakeTimerMachen);
             // The same dialog class as in the row above, brought into another state by FertigS
             // and EndeS. The flags are set before the text and before show().
             t->Dlg->FertigS = false;
             t->Dlg->EndeS = true;
             t->Dlg->SoundS = false;
             t->Dlg->SetText(
                 QStringLiteral("Neu: Lektion 1: Die Grundstellung\nFalsch: fjf jdf fjf\nRichtig: fjf jfj fjf"));
             t->Dlg->show();
             return Halten(halter, t, t->Dlg.get());
         },
         {}},
        {"Fortschritt",
         false,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar) -> QWidget * {
             return Fortschritt(halter, font, paar, 0);
         },
         {}},
        {"FortschrittDiagramm",
         false,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar) -> QWidget * {
             return Fortschritt(halter, font, paar, 1);
         },
         {}},
        // The file menu: shortcuts, a submenu, a check mark, a separator.
        {"Dateimenue", false,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar) -> QWidget * {
             auto t = std::make_shared<TTrainerLauf>();
             Faerben(t->Form.get(), font, paar);
             TForm1Zugang fenster(*t->Form);
             QMenu *menu = fenster.MenuDatei;
             menu->popup(t->Form->mapToGlobal(QPoint(0, 0)));
             // popup() does not block, so the menu has to be waited for. If it does not appear in
             // time the row returns null with halter unset, and the caller must be ready for that.
             if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000))
                 return nullptr;
             // The active entry is drawn highlighted, so the colours of the highlight are in the
             // picture as well.
             menu->setActiveAction(fenster.MenuDateiOptionen);
             return Halten(halter, t, menu);
         },
         [](QWidget *fenster, const QFont &font, const TFarbpaar &paar) {
             // The row's window is the menu, but the colours belong to the form. A popup menu is a
             // window of its own, so its own window() would give back the menu; the way to the
             // form leads through its parent.
             Faerben(static_cast<TForm1 *>(fenster->parentWidget()->window()), font, paar);
         }},
    };
}
