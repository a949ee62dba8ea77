#pragma once
// Reading the history out of the training logs (.pro) that earlier versions wrote, so a
// learner's statistics do not start at zero. A log holds right and wrong lines with the
// typed texts, but no typing times: imported runs have error rates and confusions, no speed.
#include "StatistikDbC.h"

struct TImportLauf
{
    TLaufKopf Kopf;
    QVector<TZeilenVersuch> Zeilen;
};

// The runs of one log text: the first and each continuation. Keystrokes are estimated from
// the typed texts (words kept after a wrong Enter are not counted again).
QVector<TImportLauf> ProtokollLesen(const QString &text);

struct TImportErgebnis
{
    int Laeufe = 0;    // runs added
    int Zeilen = 0;    // line attempts added
    int Vorhanden = 0; // runs already in the database (imported before or recorded live)
    QString Fehler;    // German; empty on success
};

// Imports one log file in one transaction. Importing the same runs again adds nothing.
TImportErgebnis ProtokollImportieren(TStatistikDb &db, const QString &proDatei);
