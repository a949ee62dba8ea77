#pragma once
// The training window's dialogs scripted: questions answered in turn, lists chosen in turn, the
// font dialog's choice given; the options dialog scripted or the real one.
#include "FensterDialoge.h"
#include "KwDialogBasis.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

struct TFakeFensterDialoge : IFensterDialoge
{
    QList<TModalResult> Antworten; // answers to the questions in turn; mrNo when used up
    QList<int> Listen;             // choices of the list dialog in turn; -1 when used up
    QStringList Fragen, Infos, Listentitel;
    QList<TFertigDlgAngaben> Fertig;
    TModalResult FertigAntwort = mrCancel;

    TModalResult FrageJaNein(const QString &text) override
    {
        Fragen << text;
        return Antworten.isEmpty() ? mrNo : Antworten.takeFirst();
    }
    TModalResult FrageJaNeinAbbrechen(const QString &text) override { return FrageJaNein(text); }
    void Information(const QString &text) override { Infos << text; }
    TModalResult FertigDialog(const TFertigDlgAngaben &angaben) override
    {
        Fertig << angaben;
        return FertigAntwort;
    }
    int ListeWaehlen(const QString &caption, const QString &, int) override
    {
        Listentitel << caption;
        return Listen.isEmpty() ? -1 : Listen.takeFirst();
    }
    // The options dialog: scripted when OptionenSkript is set, else the real one.
    std::function<bool(const TEinstellungen &, TEinstellungen &)> OptionenSkript;
    std::unique_ptr<IFensterDialoge> Echt;
    bool Optionen(const TEinstellungen &aktuell, TEinstellungen &neu) override;
    QStringList InfoTexte;
    void Info(const QString &text) override { InfoTexte << text; }
    // The progress window: the runs it was opened with, one list per opening.
    QList<QVector<TLaufSumme>> FortschrittLaeufe;
    void Fortschritt(const QVector<TLaufSumme> &laeufe, const QVector<TLaufSumme> &) override
    {
        FortschrittLaeufe << laeufe;
    }
    // The font dialog: the look it was opened with; closed with OK (and SchriftNeu) when SchriftOkS.
    QList<TAnzeigeStil> SchriftAufrufe;
    bool SchriftTolkS = false;
    bool SchriftOkS = false;
    TAnzeigeStil SchriftNeu;
    bool Schrifteinstellungen(const TAnzeigeStil &aktuell, TTolkSRD *tolk, TAnzeigeStil &neu) override
    {
        SchriftAufrufe << aktuell;
        SchriftTolkS = tolk != nullptr;
        if (SchriftOkS)
            neu = SchriftNeu;
        return SchriftOkS;
    }
};
