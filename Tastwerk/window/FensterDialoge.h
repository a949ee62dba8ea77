#pragma once
// The window's modal questions and its list choice, replaceable in tests.
#include "IFragen.h"

#include <QString>
#include <functional>

class QWidget;
class TTolkSRD;
struct TAnzeigeStil;

class IFensterDialoge : public IFragen
{
public:
    // The list dialog of areas or files: the chosen index, or -1 when it was not closed with OK.
    virtual int ListeWaehlen(const QString &caption, const QString &titelText, int index) = 0;
    // The font and background dialog on the current look; true and the chosen font, its colour
    // and the background in neu when it was closed with OK. tolk may be null.
    virtual bool Schrifteinstellungen(const TAnzeigeStil &aktuell, TTolkSRD *tolk, TAnzeigeStil &neu) = 0;
};

// Qt's message boxes (German through the loaded translation) and the trainer's dialogs.
class TQtDialoge : public IFensterDialoge
{
public:
    TQtDialoge(QWidget *owner, std::function<TAnzeigeStil()> stil, std::function<void(const QString &)> playSound,
               QString soundsOrdner);
    TModalResult FrageJaNein(const QString &text) override;
    TModalResult FrageJaNeinAbbrechen(const QString &text) override;
    void Information(const QString &text) override;
    TModalResult FertigDialog(const TFertigDlgAngaben &angaben) override;
    int ListeWaehlen(const QString &caption, const QString &titelText, int index) override;
    bool Schrifteinstellungen(const TAnzeigeStil &aktuell, TTolkSRD *tolk, TAnzeigeStil &neu) override;

private:
    QWidget *FOwner;
    std::function<TAnzeigeStil()> FStil;
    std::function<void(const QString &)> FPlaySound;
    QString FSoundsOrdner;
};
