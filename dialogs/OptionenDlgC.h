#pragma once
// Modal dialog in which the learner sets how training behaves and chooses the voice by ear.
#include <QDialog>
#include <QStringList>
#include <memory>

#include "EinstellungenC.h"
#include "KwDialogBasis.h"
#include "KwTimer.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TSpeech;
class TTolkSRD;
class TUpDown;
struct TSpeechPlatform;

class TOptionenDlg : public QDialog
{
    Q_OBJECT
public:
    TOptionenDlg(QWidget *owner, TTolkSRD &appTolk, const TSpeechPlatform &platform, const TAnzeigeStil &stil = {},
                 const TTimerFabrik &timerMachen = QtTimerMachen);
    ~TOptionenDlg() override;

    void SetEinstellungen(const TEinstellungen &e);
    TEinstellungen GetEinstellungen() const;
    void StimmenEinlesen();
    TSpeech &Speech() { return *FSpeech; }

    QCheckBox *Cb1ModusUeberschreiben, *Cb8TextVerschwinden, *Cb2Korrektur, *Cb3GrossKlein, *Cb4Cursor, *Cb5Protokoll,
        *Cb6Mp3Text, *Cb9FehlerErklaeren, *Cb7SoundsWiedergeben;
    QTreeWidget *Lv1Sounds;
    QGroupBox *Rg1Sapi;
    QButtonGroup *Rg1SapiGruppe;
    QListWidget *Lv2Stimmen; // a list, not a tree: a screen reader then names the current voice
    QLabel *Le1VolumeLabel, *Le2RateLabel;
    QLineEdit *Le1Volume, *Le2Rate;
    TUpDown *Ud1Volume, *Ud2Rate;
    QMenu *PopupMenu1;
    QAction *PuStimmentest;
    QPushButton *Btn1Reset, *Btn2OK, *Btn3Abbrechen;
    std::unique_ptr<ITimer> Timer1Speak, Timer1Sprechen;
    QStringList StimmenSl;
    bool InStimmenS = false;

    void Btn1ResetClick();
    // From the list (vonListeS) it acts only while the list has the focus.
    void Lv2StimmenClick(bool vonListeS);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void done(int r) override;

private:
    void CaptionZuweisen();
    void SchriftartZuweisen();
    void SchalterEinrichten();
    void Cb1ModusUeberschreibenClick();
    void Cb7SoundsWiedergebenClick();
    void Rg1SapiClick();
    int StimmenRow() const;
    void StimmeAuswaehlen(const QString &stimme);
    void StimmenVollstaendig();
    void StimmenErgaenzen(const QStringList &neu);
    void Lv2StimmenAuswahl();
    void Timer1SpeakTimer();
    void Timer1SprechenTimer();
    void FokusWechsel(QWidget *alt, QWidget *neu);
    void ErsteSoundZeile();

    TTolkSRD &FAppTolk;
    TAnzeigeStil FStil;
    std::unique_ptr<TSpeech> FSpeech;
    // The stored voice while the voice list is still being read and the learner has chosen no row:
    // it is what OK keeps until the list is complete.
    QString FGesuchteStimme;
    int FListenGen = 0;
};
