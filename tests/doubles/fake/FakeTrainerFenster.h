/*
 * Stands in for the window and its dialogs by counting calls, recording texts and answering from
 * queues. Display calls on the window pass through to its TFakeRunAnzeige, so a test reads them in
 * one place. The dialogs reuse the queues of TFakeFragen and add one for list choices, which a
 * test fills beforehand.
 */
#pragma once
// The window as the trainer's core sees it, in memory, and its questions and lists scripted.
#include "TrainerC.h"
#include "fake/FakeFragen.h"
#include "fake/FakeRunAnzeige.h"

class TFakeTrainerFenster : public ITrainerFenster
{
public:
    TFakeRunAnzeige Anzeige; // what the run and the core wrote
    int Eingerichtet = 0;
    int FehlerSaetze = 0;
    int Gestoppt = 0;

    void SetStatusFeld(int index, const QString &text) override { Anzeige.SetStatusFeld(index, text); }
    void SetKategorieTitel(const QString &titel) override { Anzeige.SetKategorieTitel(titel); }
    void SetDatenTitel(const QString &titel) override { Anzeige.SetDatenTitel(titel); }
    void StatusAktualisieren() override { Anzeige.StatusAktualisieren(); }
    void SetActiveControl() override { Anzeige.SetActiveControl(); }
    void Einrichten() override { ++Eingerichtet; }
    void FehlerSatzZeigen() override { ++FehlerSaetze; }
    void WiedergabeStoppen() override { ++Gestoppt; }
    QStringList Hinweise;
    void Hinweis(const QString &text) override { Hinweise << text; }
};

class TFakeTrainerDialoge : public TFakeFragen, public ITrainerDialoge
{
public:
    QList<int> Listen; // choices of the list dialog in turn; -1 when used up
    QStringList Listentitel;

    // The qualified name picks the base version; without it the method would call itself without
    // end.
    TModalResult FrageJaNein(const QString &text) override { return TFakeFragen::FrageJaNein(text); }
    TModalResult FrageJaNeinAbbrechen(const QString &text) override { return TFakeFragen::FrageJaNeinAbbrechen(text); }
    void Information(const QString &text) override { TFakeFragen::Information(text); }
    TModalResult FertigDialog(const TFertigDlgAngaben &angaben) override { return TFakeFragen::FertigDialog(angaben); }
    int ListeWaehlen(const QString &caption, const QString &, int) override
    {
        // The title is recorded even when no choice is left. With Listen holding 2 and 0, three
        // calls return 2, 0 and -1.
        Listentitel << caption;
        return Listen.isEmpty() ? -1 : Listen.takeFirst();
    }
};
