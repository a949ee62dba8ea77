#pragma once
// The training window: two text fields, the title label, the status line and the
// menus around the window-free training run.
#include "FensterDialoge.h"
#include "KwDialogBasis.h"
#include "TrainerC.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

class QAction;
class QKeyEvent;
class QActionGroup;
class QLabel;
class QMenu;
class TFeldTimer;
class THintergrundForm;
class TMemoFeld;

class TForm1 : public QMainWindow, public ITrainerFenster
{
    Q_OBJECT
public:
    // dialoge: scripted dialogs of a test; null shows the window's own.
    TForm1(TTrainer &trainer, IFensterDialoge *dialoge);
    ~TForm1() override;

    TTrainer &Trainer() { return FTrainer; }
    // Size and state as the loaded settings have them.
    void EinstellungenAnwenden();

    // ---- Objects the tests look at
    TTrainingslauf &Lauf() { return FTrainer.Lauf(); }
    TMemoFeld *Memo1;
    TMemoFeld *Memo2;
    QLabel *Lbl1Datentitel;
    QLabel *StatusFeld[4];
    TFeldTimer *Timer0Start;
    TFeldTimer *Timer1Status;
    TFeldTimer *Timer1LosT;
    TFeldTimer *Timer1SprechenTextT;

    // ---- Menus
    QMenu *MenuDatei, *MenuAkt, *MenuSprache, *MenuAns, *MenuHilfe, *MenuDateiUpdateCheck;
    QAction *MenuDateiOptionen, *MenuDateiDesktopLink, *MenuDateiProtokollordner, *MenuDateiClose, *MenuDateiBeenden;
    QAction *MenuDateiUpdateCheckModus[4];
    QAction *MenuAktBereich, *MenuAktDatei, *MenuAktNeu, *MenuAktWeiter, *MenuAktZurueck, *MenuAktProtokollLesen,
        *MenuAktErkunden, *MenuAktFortschritt, *MenuAktUebung;
    QAction *MenuSpracheStoppen, *MenuSpracheTextSprechen, *MenuSpracheGeschriebenesSprechen,
        *MenuSpracheTextBuchstabieren, *MenuSpracheGeschriebenesBuchstabieren, *MenuSpracheAudioWiederholen,
        *MenuSpracheKennzahlen;
    QAction *MenuAnsSchriftart;
    QMenu *PopupMenu1;
    QAction *PuWeiter, *PuZurueck;
    void PopupMenu1Popup();
    QAction *MenuHilfeHilfe, *MenuHilfeKurztasten, *MenuHilfeHistory, *MenuHilfeZeilenkonverter, *MenuHilfeMail,
        *MenuHilfeHomepage, *MenuHilfeSpenden, *MenuHilfeUpdate, *MenuHilfeInfo;

    // Enabling rules, run when a menu opens and before a shortcut of its items acts.
    void MenuDateiClick();
    void MenuAktClick();
    void MenuSpracheClick();
    void MenuHilfeClick();

    void MenuAktBereichClick();
    void MenuAktDateiClick();
    void Lbl1DatentitelClick();
    void MenuSpracheFunktionenClick(int Tag);
    void MenuSpracheAudioWiederholenClick();
    void MenuAktFortschrittClick();
    void MenuAktUebungClick();
    void Timer1StatusTimer();

    // ---- Exploring the keyboard: every key is named and neither checked nor logged.
    void MenuAktErkundenClick(); // switches it on or off
    bool ErkundenAktiv() const { return FTrainer.ErkundenAktiv(); }
    // Named or ended by the key (the window's key filter calls it while exploring).
    void ErkundenTaste(QKeyEvent *e);
    // The last mistake in one sentence, shown in the status line until the learner types on.
    QString FehlerSatz() const { return FTrainer.FehlerSatz(); }

    QString KategorieTitel() const { return FKategorietitel; }
    QString DatenTitel() const;

    // ---- ITrainerFenster
    void SetStatusFeld(int index, const QString &text) override;
    void SetKategorieTitel(const QString &titel) override;
    void SetDatenTitel(const QString &titel) override;
    void StatusAktualisieren() override { Timer1StatusTimer(); }
    void SetActiveControl() override;
    void Einrichten() override;
    void FehlerSatzZeigen() override { StatusFeldZeigen(3); }
    void WiedergabeStoppen() override;
    void Hinweis(const QString &text) override;

    // The learner's font and colours as Qt values.
    QFont TrainingsQFont() const;
    QColor Hintergrundfarbe() const;
    QColor Schriftfarbe() const;

    void SchalterEinrichten();
    void SchriftartZuweisen();
    void StatuszeileEinrichten();
    void TitelEinpassen();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MenuesAnlegen();
    void MenuDateiAnlegen();
    void MenuAktAnlegen();
    void MenuSpracheAnlegen();
    void MenuHilfeAnlegen();
    void PopupMenu1Anlegen();
    // Connects an item to its handler behind its menu's enabling rule.
    void Verbinden(QAction *item, void (TForm1::*regel)(), std::function<void()> handler);
    void AlleFreigeben(QMenu *menu);
    void FormClose();
    void FensterEinrichten();
    void ModalBeginn();
    void ModalEnde();
    void MenuDateiDesktopLinkClick();
    void MenuDateiOptionenClick();
    void MenuAnsSchriftartClick();
    void MenuHilfeUpdateClick();
    void MenuHilfeInfoClick();
    void HilfeTextOeffnen(const QString &name);
    bool HilfeDateiDa(const QString &name) const;
    TAnzeigeStil Stil() const;

    // Size and state go into the settings before they are saved.
    void FensterMasseMerken();
    TFensterGrenzen Grenzen() const;
    void StartFragen();

    TTrainer &FTrainer;
    std::unique_ptr<IMediaPlayer> FFertigPlayer; // the completion dialog's own
    std::unique_ptr<IFensterDialoge> FEigeneDialoge;
    IFensterDialoge *FDialoge = nullptr;
    THintergrundForm *FHintergrund = nullptr; // the background table, never shown
    QPointer<QWidget> MerkActiveControl;
    void TitelSetzen();
    void StatusFeldZeigen(int index);
    std::unique_ptr<QObject> FErkundenFilter;
    QString FKategorietitel;
    QString FStatusVomLauf[4];
    bool FErsteAnzeigeS = true;
    int FModalTiefe = 0;
};

// The start shared by the program and the window tests: the areas load on their thread while
// waehrendDesLadens runs (the splash screen; it may wait through KatGeladen), then the settings
// come into the core and the window. Showing the window is the caller's.
void TastwerkStarten(TTrainer &trainer, TForm1 &form, const std::function<void()> &waehrendDesLadens);
