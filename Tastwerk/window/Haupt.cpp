/*
 * Builds the training window, joins it to the trainer and translates between Qt's events and the
 * trainer's calls. The constructor makes the fields, status line, timers, dialogs and menus before
 * it attaches the window to the trainer, which may call back from then on. The first showing
 * starts a short timer that leads either to the updater and closing or to the opening questions.
 * While a modal dialog blocks the window, sound, status line and automatic speaking are paused.
 * Size and state pass through the trainer's settings, applied at the start and written back before
 * closing or taking over new options.
 */
#include "Haupt.h"

#include "FensterDialoge.h"
#include "KwDialogBasis.h"
#include "KwForeground.h"
#include "KwHintergrund.h"
#include "KwRegistry.h"
#include "MemoFeld.h"
#include "Statuszeile.h"
#include "TrainerMenues.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

TForm1::TForm1(TTrainer &trainer, IFensterDialoge *dialoge) : FTrainer(trainer), FDialoge(dialoge)
{
    setWindowTitle(QString::fromUtf16(ProgrammTitel));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    // Size rules: at least 1000 x 700, at most the work area; 1200 x 900 to begin with.
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1200, 900);
    const int minW = qMin(1000, work.width()), minH = qMin(700, work.height());
    setMinimumSize(minW, minH);
    // On a work area of 1366 x 728 the minimum stays 1000 x 700 and the window opens at 1200 x
    // 728; on one only 900 wide, minimum and width both shrink to 900.
    resize(qMax(minW, qMin(1200, work.width())), qMax(minH, qMin(900, work.height())));

    auto *mitte = new QWidget(this);
    setCentralWidget(mitte);
    Lbl1Datentitel = new QLabel(mitte);
    Lbl1Datentitel->setObjectName(QStringLiteral("Lbl1Datentitel"));
    Lbl1Datentitel->setTextFormat(Qt::PlainText);
    Lbl1Datentitel->installEventFilter(this);
    Memo1 = new TMemoFeld(TagVorlage, mitte);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Vorlage"));
    Memo1->setReadOnly(true);
    Memo2 = new TMemoFeld(TagEingabe, mitte);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(QStringLiteral("Eingabe"));
    Memo2->setReadOnly(true);
    Memo1->TrainingFont = Memo2->TrainingFont = [this] { return TrainingsQFont(); };
    setTabOrder(Memo1, Memo2);
    // The callbacks look up FMenues when they are called. It is still null here, so the status
    // line must not ask for shortcuts before the menus are made further down.
    FStatus = std::make_unique<TStatuszeile>(
        TStatuszeile::TAngaben{.Leiste = *statusBar(),
                               .Trainer = FTrainer,
                               .Schrift = [this] { return TrainingsQFont(); },
                               .Kurztasten = [this] { return FMenues->Kurztasten(); },
                               .ErkundenTaste = [this] { return FMenues->ErkundenTaste(); }});

    FHintergrund = new THintergrundForm(this, 125, 10);
    FHintergrund->SetHintergrundNr(1);

    // Timer0Start 5 ms after the first showing.
    Timer0Start = new TFeldTimer(5, this);
    Timer1LosT = new TFeldTimer(10, this);
    Timer1SprechenTextT = new TFeldTimer(400, this);
    connect(Timer1SprechenTextT, &QTimer::timeout, this, [this] { FTrainer.Timer1SprechenTextTimer(); });
    connect(Timer0Start, &QTimer::timeout, this, [this] {
        // Stopped first so that the start runs once, even if the steps below keep an event loop
        // going for longer than the interval.
        Timer0Start->stop();
        FMenues->MenuHilfeClick();
        if (FTrainer.StartUpdater(windowTitle()))
            close();
        else
            StartFragen();
    });

    if (!FDialoge) {
        auto *qt = new TQtDialoge({.Owner = this,
                                   .Stil = [this] { return Stil(); },
                                   .PlaySound =
                                       [this](const QString &file) {
                                           // Made at the first sound and kept as a member: a local
                                           // player would be destroyed when this callback returns,
                                           // though playing is not waited for.
                                           if (!FFertigPlayer)
                                               FFertigPlayer = FTrainer.Dienste().NeuerPlayer();
                                           FFertigPlayer->SetFileName(file);
                                           if (FFertigPlayer->Open()) {
                                               FFertigPlayer->SetWait(false);
                                               FFertigPlayer->Play();
                                           }
                                       },
                                   .Pieps = [this] { FTrainer.Ausgabe().Beep(); },
                                   .SoundsOrdner = FTrainer.SoundsOrdner(),
                                   .AppTolk = FTrainer.AppTolk(),
                                   .SpeechPlatform = FTrainer.Dienste().SpeechPlatform});
        // FEigeneDialoge owns the window's own dialogs, while FDialoge merely points to those in
        // use. Dialogs handed in by the caller are therefore not deleted here.
        FEigeneDialoge.reset(qt);
        FDialoge = qt;
    }

    // The menus come first: the run shows its status as soon as it exists.
    FMenues =
        std::make_unique<TTrainerMenues>(*this, FTrainer, *FDialoge,
                                         TFensterBefehle{.Optionen = [this] { MenuDateiOptionenClick(); },
                                                         .Schriftart = [this] { MenuAnsSchriftartClick(); },
                                                         .Erkunden = [this] { MenuAktErkundenClick(); },
                                                         .EingabeGesperrt = [this] { return Memo2->isReadOnly(); }});
    Memo1->PopupMenu1 = Memo2->PopupMenu1 = FMenues->PopupMenu();
    // The limits are in place before TastwerkStarten has the stored settings loaded.
    FTrainer.Einstellungen().Grenzen = Grenzen();
    FTrainer.FensterAnschliessen({.Memo1 = *Memo1,
                                  .Memo2 = *Memo2,
                                  .Fenster = *this,
                                  .Timer1Los = *Timer1LosT,
                                  .Timer1SprechenText = *Timer1SprechenTextT,
                                  .Dialoge = *FDialoge});
    Memo1->SetLauf(&Lauf());
    Memo2->SetLauf(&Lauf());
    // The run is fetched anew at each tick instead of being bound to the connection.
    connect(Timer1LosT, &QTimer::timeout, this, [this] { Lauf().Timer1LosTimer(); });

    Memo1->SetText({});
    Memo2->SetText({});
    SetKategorieTitel({});
    SetDatenTitel({});
    Lauf().SetFehler(0);
    FTrainer.SetModus(FTrainer.Modus());
}

TForm1::~TForm1()
{
    // Both fields let go of the run before the trainer detaches from the window. This has to
    // happen in the destructor's body, while the fields still exist as children of the window.
    Memo1->SetLauf(nullptr);
    Memo2->SetLauf(nullptr);
    FTrainer.FensterLoesen();
}

TFensterGrenzen TForm1::Grenzen() const
{
    // Without a screen the work area is reported as 0 x 0, unlike in the constructor, which then
    // assumes 1200 x 900.
    const QRect work = screen() ? screen()->availableGeometry() : QRect();
    return {.MinWidth = minimumWidth(),
            .MinHeight = minimumHeight(),
            .WorkAreaWidth = work.width(),
            .WorkAreaHeight = work.height()};
}

void TForm1::EinstellungenAnwenden()
{
    TTrainerEinstellungen &e = FTrainer.Einstellungen();
    // Height and width are optional on their own, so a missing one keeps the present measure. Qt
    // holds resize to the minimum size: a stored width of 800 becomes 1000 on a screen wide enough
    // for that minimum.
    if (e.Height)
        resize(width(), *e.Height);
    if (e.Width)
        resize(*e.Width, height());
    // A stored minimised state takes the second branch and opens as a normal window, so the
    // program never starts out of sight. With no stored state, nothing changes.
    if (e.WindowState == wsMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (e.WindowState)
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    Einrichten();
}

void TForm1::FensterMasseMerken()
{
    TTrainerEinstellungen &e = FTrainer.Einstellungen();
    e.Grenzen = Grenzen();
    // Minimised is tested first because a window minimised from full size is both at once to Qt.
    e.WindowState = isMinimized() ? wsMinimized : isMaximized() ? wsMaximized : wsNormal;
    QSize groesse = size();
    // A minimised or maximised window keeps the size of its normal position.
    if (*e.WindowState != wsNormal && normalGeometry().isValid())
        groesse = normalGeometry().size();
    e.Width = groesse.width();
    e.Height = groesse.height();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window was hidden in between; the start belongs to the
    // first one.
    if (!FErsteAnzeigeS)
        return;
    FErsteAnzeigeS = false;
    SchriftartZuweisen();
    FensterEinrichten();
    Lauf().SetAktivNr(-1);
    Timer0Start->start();
    FStatus->Timer1StatusTimer();
}

void TForm1::FensterEinrichten()
{
    const QRect work = screen() ? screen()->availableGeometry() : QRect();
    if (work.isEmpty())
        return;
    if (isMaximized())
        move(work.topLeft());
    else
        move(work.left() + (work.width() - width()) / 2, work.top() + (work.height() - height()) / 2);
}

void TForm1::StartFragen()
{
    // Remembers the focus before the questions, so that SetActiveControl, which the trainer can
    // call as well, has a widget to return to. Afterwards the mode alone decides which field gets
    // it.
    MerkActiveControl = QApplication::focusWidget();
    SetActiveControl();
    FTrainer.StartFragen();
    if (FTrainer.Modus() == mNachtippen)
        Memo1->setFocus();
    else
        Memo2->setFocus();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Once the trainer is closed, a further close event passes without asking or storing again.
    if (FTrainer.Geschlossen()) {
        event->accept();
        return;
    }
    // The run may refuse to close. It is asked before anything is stopped, so that after a refusal
    // the window carries on as it was.
    if (!Lauf().FormCloseQuery()) {
        event->ignore();
        return;
    }
    FStatus->Anhalten();
    // The measures must be in the settings before Schliessen, and the window still has its final
    // size here.
    FensterMasseMerken();
    FTrainer.Schliessen();
    // The clipboard's content is handed to the desktop's clipboard manager by Qt itself
    // when the application object goes.
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Layout is left alone while the window is hidden or minimised, and once the trainer has
    // closed, when resize events can still arrive.
    if (!FTrainer.Geschlossen() && isVisible() && !isMinimized())
        SchalterEinrichten();
}

bool TForm1::event(QEvent *event)
{
    // Qt sends this pair of events when a modal dialog blocks the window and releases it again, so
    // a dialog needs no pausing code of its own.
    if (event->type() == QEvent::WindowBlocked)
        ModalBeginn();
    else if (event->type() == QEvent::WindowUnblocked)
        ModalEnde();
    else if (event->type() == TProgramMessageEvent::EventType()) {
        auto *m = static_cast<TProgramMessageEvent *>(event);
        if (m->Msg == WM_PROGRAM_SETFOCUS)
            BringProgramToFront(this, &FTrainer.Dienste().Windows);
        else if (m->Msg == WM_PROGRAM_CLOSE)
            close();
        return true;
    }
    return QMainWindow::event(event);
}

void TForm1::ModalBeginn()
{
    FTrainer.Ausgabe().PlayerStop();
    FStatus->Anhalten();
    // ModalEnde resumes the status line alone; the player and this timer stay stopped until
    // something starts them again.
    Timer1SprechenTextT->stop();
}

void TForm1::ModalEnde()
{
    // A dialog can end while the program is already closing; the status line must not come back to
    // life then.
    if (!Lauf().CloseS() && !FTrainer.Geschlossen())
        FStatus->Fortsetzen();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Lbl1Datentitel && event->type() == QEvent::MouseButtonRelease) {
        FTrainer.TitelGeklickt(); // the file list once an area is chosen, else the area list
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::SetActiveControl()
{
    // MerkActiveControl is a QPointer, so a widget deleted meanwhile reads as null. One that is
    // hidden, disabled or takes no focus is passed over, and the focus stays where it is.
    QWidget *w = MerkActiveControl;
    if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
        w->setFocus(Qt::OtherFocusReason);
}

void TastwerkStarten(TTrainer &trainer, TForm1 &form, const std::function<void()> &waehrendDesLadens)
{
    trainer.LoadKatThread();
    if (waehrendDesLadens)
        waehrendDesLadens();
    // EinstellungenAnwenden reads size and state from the trainer's settings, so loading has to
    // come first.
    trainer.EinstellungenLaden();
    form.EinstellungenAnwenden();
}

void TForm1::MenuDateiOptionenClick()
{
    TEinstellungen neu;
    if (!FDialoge->Optionen(FTrainer.Einst(), neu))
        return;
    // Records the present size and state first, so that settings saved while the options are taken
    // over hold them.
    FensterMasseMerken();
    FTrainer.OptionenUebernehmen(neu);
}

void TForm1::MenuAnsSchriftartClick()
{
    // Called by hand because dialogs passed in by a test need not block the window, in which case
    // no WindowBlocked event arrives.
    ModalBeginn(); // player stopped, status line and automatic speaking paused
    MerkActiveControl = QApplication::focusWidget();
    TAnzeigeStil neu;
    if (FDialoge->Schrifteinstellungen(Stil(), &FTrainer.AppTolk(), neu)) {
        // The dialog decides boldness only; italic, underline and strike-out stay as they were.
        TTrainingFont f = FTrainer.Einstellungen().Font;
        f.Name = neu.Font.family();
        f.Size = neu.Font.pointSize();
        f.Bold = neu.Font.bold();
        f.Color = TTrainingFont::RgbColor(neu.FontColor.red(), neu.FontColor.green(), neu.FontColor.blue());
        FensterMasseMerken();
        FTrainer.SchriftUebernehmen(f, HintergrundNrZuFarbe(neu.Background)); // fonts, colours and the caret follow
    }
    SetActiveControl();
    // These last steps run after Cancel too, since the pause and the moved focus have to be undone
    // either way.
    Lauf().NewCaret();
    FStatus->Fortsetzen();
}

void TForm1::Hinweis(const QString &text)
{
    FDialoge->Information(text);
}

void TForm1::WiedergabeStoppen()
{
    FMenues->WiedergabeStoppen();
}

// Passes straight to FStatus, which the constructor makes before attaching the window, as the
// trainer may set fields from that moment on.
void TForm1::SetStatusFeld(int index, const QString &text)
{
    FStatus->SetFeld(index, text);
}

void TForm1::StatusAktualisieren()
{
    FStatus->Timer1StatusTimer();
}

void TForm1::FehlerSatzZeigen()
{
    FStatus->Zeigen(3);
}
