#pragma once
// The training window: two text fields, the title label, the status line and the menus
// around the window-free trainer, which decides what they show.
#include "FensterDialoge.h"
#include "KwDialogBasis.h"
#include "TrainerC.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QKeyEvent;
class QLabel;
class TFeldTimer;
class THintergrundForm;
class TMemoFeld;
class TStatuszeile;
class TTrainerMenues;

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

    // ---- ITrainerFenster
    void SetStatusFeld(int index, const QString &text) override;
    void SetKategorieTitel(const QString &titel) override;
    void SetDatenTitel(const QString &titel) override;
    void StatusAktualisieren() override;
    void SetActiveControl() override;
    void Einrichten() override;
    void FehlerSatzZeigen() override;
    void WiedergabeStoppen() override;
    void Hinweis(const QString &text) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend struct TForm1Zugang;

    TTrainingslauf &Lauf() { return FTrainer.Lauf(); }
    void StartFragen();
    void ModalBeginn();
    void ModalEnde();
    void FensterEinrichten();
    // Size and state go into the settings before they are saved.
    void FensterMasseMerken();
    TFensterGrenzen Grenzen() const;

    // The commands only the window can carry out.
    void MenuDateiOptionenClick();
    void MenuAnsSchriftartClick();
    // Exploring the keyboard: switched on or off; each key is named by the trainer meanwhile.
    void MenuAktErkundenClick();
    void ErkundenTaste(QKeyEvent *e);

    // The learner's font and colours as Qt values, and where they go.
    QFont TrainingsQFont() const;
    QColor Schriftfarbe() const;
    TAnzeigeStil Stil() const;
    void SchriftartZuweisen();
    void SchalterEinrichten();
    void TitelEinpassen();
    void TitelSetzen();

    TTrainer &FTrainer;
    std::unique_ptr<IMediaPlayer> FFertigPlayer; // the completion dialog's own
    std::unique_ptr<IFensterDialoge> FEigeneDialoge;
    IFensterDialoge *FDialoge = nullptr;
    TMemoFeld *Memo1 = nullptr;
    TMemoFeld *Memo2 = nullptr;
    QLabel *Lbl1Datentitel = nullptr;
    TFeldTimer *Timer0Start = nullptr;
    TFeldTimer *Timer1LosT = nullptr;
    TFeldTimer *Timer1SprechenTextT = nullptr;
    THintergrundForm *FHintergrund = nullptr; // the background table, never shown
    std::unique_ptr<TStatuszeile> FStatus;
    std::unique_ptr<TTrainerMenues> FMenues;
    std::unique_ptr<QObject> FErkundenFilter;
    QPointer<QWidget> MerkActiveControl;
    QString FKategorietitel;
    bool FErsteAnzeigeS = true;
};

// The start shared by the program and the window tests: the areas load on their thread while
// waehrendDesLadens runs (the splash screen; it may wait through KatGeladen), then the settings
// come into the core and the window. Showing the window is the caller's.
void TastwerkStarten(TTrainer &trainer, TForm1 &form, const std::function<void()> &waehrendDesLadens);
