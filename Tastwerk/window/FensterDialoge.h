#pragma once
// The window's modal questions and its list choice, replaceable in tests.
#include "IFragen.h"

#include <QString>
#include <functional>

class QWidget;
struct TAnzeigeStil;

class IFensterDialoge : public IFragen
{
public:
    // The list dialog of areas or files: the chosen index, or -1 when it was not closed with OK.
    virtual int ListeWaehlen(const QString &caption, const QString &titelText, int index) = 0;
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

private:
    QWidget *FOwner;
    std::function<TAnzeigeStil()> FStil;
    std::function<void(const QString &)> FPlaySound;
    QString FSoundsOrdner;
};
