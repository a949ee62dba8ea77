#pragma once
// A training run wired to fakes: a temporary folder, the two text fields, timers, questions,
// sounds, clock and shell, with its own settings (preset), areas, files and remembered files.
#include "TrainingslaufC.h"

#include "FakeClock.h"
#include "FakeShell.h"
#include "fake/FakeFragen.h"
#include "fake/FakeRunAnzeige.h"
#include "fake/FakeTextFeld.h"
#include "fake/FakeTimer.h"
#include "fake/FakeTonAusgabe.h"

#include <QTemporaryDir>
#include <memory>

struct TFakeLauf
{
    QTemporaryDir Dir; // first: the run may still write into it while it goes
    ITextFeld *Fokus = nullptr;
    TFakeTextFeld Memo1{&Fokus};
    TFakeTextFeld Memo2{&Fokus};
    TFakeRunAnzeige Anzeige;
    TFakeTimer Timer1Los;
    TFakeTimer Timer1SprechenText;
    TFakeFragen Fragen;
    TFakeTonAusgabe Ausgabe;
    TFakeClock Clock;
    TFakeShell Shell;
    TEinstellungen E;
    TKat Kategorie;
    TDaten Daten;
    TRememberFiles RememberFiles;
    std::unique_ptr<TTrainingslauf> Lauf;

    TFakeLauf() { EinstellungenVorgaben(E); }

    // The run itself, once the settings and files are as the caller wants them.
    void Erzeuge(const QString &protokollOrdner)
    {
        Lauf = std::make_unique<TTrainingslauf>(
            TLaufUmgebung{Memo1, Memo2, Anzeige, Timer1Los, Timer1SprechenText, Fragen, Ausgabe, Clock, Shell}, E,
            Kategorie, Daten, RememberFiles, protokollOrdner);
    }
};
