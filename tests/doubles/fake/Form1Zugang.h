/*
 * Opens the window's private parts to tests through one object built around an existing form. The
 * members are filled once, at construction, by reading the form, its menus and its status line.
 * Later the tests work directly on those widgets and actions, or call the forwarding methods at
 * the end, which run a handler without its menu being opened or its timer running out. Nothing
 * here is owned, so the form must outlive this object.
 */
#pragma once
// The training window's parts as its tests reach them: widgets, timers and menu items, and the
// enabling rules a test runs by hand. Only the test tree defines this friend of the window.
#include "Haupt.h"
#include "MemoFeld.h"
#include "Statuszeile.h"
#include "TrainerMenues.h"

#include <QLabel>
#include <QMenu>

struct TForm1Zugang
{
    explicit TForm1Zugang(TForm1 &form) : Form(form) {}

    TForm1 &Form;
    // Initializers run in the order of declaration: Form must stay above this line, and Menues and
    // Status above the members read from them. The form must already have created both objects,
    // since they are dereferenced here.
    TTrainerMenues &Menues = *Form.FMenues;
    TStatuszeile &Status = *Form.FStatus;

    // The pointer is copied at construction; a widget the form created later would not show up
    // here.
    TMemoFeld *const Memo1 = Form.Memo1;
    TMemoFeld *const Memo2 = Form.Memo2;
    QLabel *const Lbl1Datentitel = Form.Lbl1Datentitel;
    // A reference to the whole array, not a copy: it follows later changes to the entries and
    // fixes their number at 4.
    QLabel *(&StatusFeld)[4] = Status.StatusFeld;
    TFeldTimer *const Timer0Start = Form.Timer0Start;
    TFeldTimer *const Timer1Status = Status.Timer1Status;
    TFeldTimer *const Timer1LosT = Form.Timer1LosT;
    TFeldTimer *const Timer1SprechenTextT = Form.Timer1SprechenTextT;

    QMenu *const MenuDatei = Menues.MenuDatei;
    QAction *const MenuDateiOptionen = Menues.MenuDateiOptionen;
    QAction *(&MenuDateiUpdateCheckModus)[4] = Menues.MenuDateiUpdateCheckModus;
    QAction *const MenuDateiProtokollordner = Menues.MenuDateiProtokollordner;
    QAction *const MenuDateiClose = Menues.MenuDateiClose;
    QAction *const MenuDateiBeenden = Menues.MenuDateiBeenden;
    QAction *const MenuAktBereich = Menues.MenuAktBereich;
    QAction *const MenuAktDatei = Menues.MenuAktDatei;
    QAction *const MenuAktNeu = Menues.MenuAktNeu;
    QAction *const MenuAktWeiter = Menues.MenuAktWeiter;
    QAction *const MenuAktZurueck = Menues.MenuAktZurueck;
    QAction *const MenuAktProtokollLesen = Menues.MenuAktProtokollLesen;
    QAction *const MenuSpracheStoppen = Menues.MenuSpracheStoppen;
    QAction *const MenuSpracheTextSprechen = Menues.MenuSpracheTextSprechen;
    QAction *const MenuSpracheGeschriebenesSprechen = Menues.MenuSpracheGeschriebenesSprechen;
    QAction *const MenuSpracheTextBuchstabieren = Menues.MenuSpracheTextBuchstabieren;
    QAction *const MenuSpracheGeschriebenesBuchstabieren = Menues.MenuSpracheGeschriebenesBuchstabieren;
    QAction *const MenuSpracheAudioWiederholen = Menues.MenuSpracheAudioWiederholen;
    QAction *const MenuAnsSchriftart = Menues.MenuAnsSchriftart;
    QAction *const MenuHilfeHilfe = Menues.MenuHilfeHilfe;
    QAction *const MenuHilfeZeilenkonverter = Menues.MenuHilfeZeilenkonverter;
    QAction *const PuWeiter = Menues.PuWeiter;
    QAction *const PuZurueck = Menues.PuZurueck;

    void MenuDateiClick() { Menues.MenuDateiClick(); }
    void MenuAktClick() { Menues.MenuAktClick(); }
    void MenuSpracheClick() { Menues.MenuSpracheClick(); }
    void MenuHilfeClick() { Menues.MenuHilfeClick(); }
    void PopupMenu1Popup() { Menues.PopupMenu1Popup(); }
    void Timer1StatusTimer() { Status.Timer1StatusTimer(); }
    void FensterMasseMerken() { Form.FensterMasseMerken(); }
};
