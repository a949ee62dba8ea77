#pragma once
// The window's modal dialogs, replaceable in tests: the core's questions and lists, and the
// dialogs only the window opens.
#include "TrainerC.h"

#include <QString>
#include <functional>

class QWidget;
class TTolkSRD;
struct TAnzeigeStil;

class IFensterDialoge : public ITrainerDialoge
{
public:
    // The font and background dialog on the current look; true and the chosen font, its colour
    // and the background in neu when it was closed with OK. tolk may be null.
    virtual bool Schrifteinstellungen(const TAnzeigeStil &aktuell, TTolkSRD *tolk, TAnzeigeStil &neu) = 0;
    // The options dialog on the current settings; true and the new ones when it was closed with OK.
    virtual bool Optionen(const TEinstellungen &aktuell, TEinstellungen &neu) = 0;
    // The program's name and maker.
    virtual void Info(const QString &text) = 0;
    // The progress window on the stored runs and their days.
    virtual void Fortschritt(const QVector<TLaufSumme> &laeufe, const QVector<TLaufSumme> &tage) = 0;
};

// Qt's message boxes (German through the loaded translation) and the trainer's dialogs.
class TQtDialoge : public IFensterDialoge
{
public:
    struct TAngaben
    {
        QWidget *Owner;
        std::function<TAnzeigeStil()> Stil;
        std::function<void(const QString &)> PlaySound; // the completion dialog's sound
        std::function<void()> Pieps;                    // the program's beep
        QString SoundsOrdner;
        TTolkSRD &AppTolk;
        const TSpeechPlatform &SpeechPlatform;
    };
    explicit TQtDialoge(TAngaben angaben);
    TModalResult FrageJaNein(const QString &text) override;
    TModalResult FrageJaNeinAbbrechen(const QString &text) override;
    void Information(const QString &text) override;
    TModalResult FertigDialog(const TFertigDlgAngaben &angaben) override;
    int ListeWaehlen(const QString &caption, const QString &titelText, int index) override;
    bool Schrifteinstellungen(const TAnzeigeStil &aktuell, TTolkSRD *tolk, TAnzeigeStil &neu) override;
    bool Optionen(const TEinstellungen &aktuell, TEinstellungen &neu) override;
    void Info(const QString &text) override;
    void Fortschritt(const QVector<TLaufSumme> &laeufe, const QVector<TLaufSumme> &tage) override;

private:
    TAngaben FAngaben;
};
