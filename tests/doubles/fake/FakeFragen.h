#pragma once
// Scripted answers to questions; records everything that was asked or shown.
#include "IFragen.h"

#include <QList>
#include <QStringList>
#include <functional>

class TFakeFragen : public IFragen
{
public:
    QList<TModalResult> Antworten; // answers, first in first out
    QStringList Gefragt;           // every question text
    QStringList Informationen;
    QList<TFertigDlgAngaben> Dialoge;     // every completion dialog or viewer
    QList<TModalResult> DialogErgebnisse; // results of the completion dialog, first in first out
    int Unbeantwortet = 0;                // questions asked without a scripted answer
    std::function<void()> WaehrendFrage;  // runs while a question is open

    TModalResult FrageJaNein(const QString &text) override { return Frage(text, mrNo); }
    TModalResult FrageJaNeinAbbrechen(const QString &text) override { return Frage(text, mrCancel); }
    void Information(const QString &text) override { Informationen << text; }
    TModalResult FertigDialog(const TFertigDlgAngaben &angaben) override
    {
        Dialoge << angaben;
        return DialogErgebnisse.isEmpty() ? mrCancel : DialogErgebnisse.takeFirst();
    }

private:
    TModalResult Frage(const QString &text, TModalResult ohneAntwort)
    {
        Gefragt << text;
        if (WaehrendFrage)
            WaehrendFrage();
        if (Antworten.isEmpty()) {
            ++Unbeantwortet;
            return ohneAntwort;
        }
        return Antworten.takeFirst();
    }
};
