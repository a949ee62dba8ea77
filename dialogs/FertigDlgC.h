#pragma once
// Modal read-only text with up to three buttons: the end of a training file
// (Weiter, Wiederholen, Schließen) or the training log (Schließen only).
#include <QDialog>
#include <functional>

#include "KwDialogBasis.h"
#include "KwTimer.h"

class QAction;
class QPushButton;
class QTextEdit;

class TFertigDlg : public QDialog
{
    Q_OBJECT
public:
    // Results besides Accepted (Weiter) and Rejected (Schließen).
    static constexpr int Retry = 2;

    explicit TFertigDlg(QWidget *owner, const TAnzeigeStil &stil = {}, const TTimerFabrik &timerMachen = QtTimerMachen);

    bool EndeS = false;   // no further training file
    bool FertigS = true;  // a finished file; false: the log is shown
    bool SoundS = true;   // play the completion sound
    QString SoundsOrdner; // folder holding Fertig.wav
    // Plays a sound file without waiting; set by the window to the sound layer.
    std::function<void(const QString &)> PlaySound;

    void SetText(const QString &text);
    void Play();

    QTextEdit *RichEdit1;
    QPushButton *Btn1Weiter;
    QPushButton *Btn2Wiederholen;
    QPushButton *Btn3Abbrechen;
    QAction *PuKopieren;
    QAction *PuWeiter1;
    QAction *PuWeiter2;
    QAction *PuWiederholen;
    QAction *PuClose;
    std::unique_ptr<ITimer> TimerPlay; // 5 ms after showing: the completion sound

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CaptionZuweisen();
    void SchriftartZuweisen();
    void SchalterEinrichten();
    void PuMenu1Popup(const QPoint &pos);
    void PuKopierenClick();
    void Knoepfe();

    TAnzeigeStil FStil;
};
