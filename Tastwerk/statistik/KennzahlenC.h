#pragma once
// The figures of a run as a learner hears them.
#include "StatistikTypen.h"
#include "ZeilenMessungC.h"

#include <QStringList>

class TSpracheCharText;

// Adds a finished line attempt to the sums of its run (confusions most frequent first).
void ZeileAddieren(TLaufSumme &summe, const TZeilenVersuch &versuch);

// "92 Anschläge pro Minute, 3 Fehler auf 100 Anschläge, am häufigsten r statt e": what
// the learner typed comes first, as in "r statt e". Characters are named through the
// speech table where it has a name for them (Tabelle may be null).
QString KennzahlenSatz(const TLaufSumme &summe, const TSpracheCharText *Tabelle);

// The completion dialog's lines: speed (when measured), error rate and the three most frequent
// confusions; none before the first line.
QStringList KennzahlenZeilen(const TLaufSumme &summe, const TSpracheCharText *Tabelle);

// One confusion in words: "r statt e", "e fehlt", "e zu viel".
QString VerwechslungText(const TVerwechslung &v, const TSpracheCharText *Tabelle);

// A figure in German notation: whole above 10, else one decimal without a trailing ",0".
QString Zahl(double wert);
