#pragma once
// Figures of the progress statistics as they travel between the store, the
// progress window, the command-line tool and the drill maker.
#include <QDateTime>
#include <QString>
#include <QVector>

// The template wanted Erwartet, the learner typed Getippt. An empty Erwartet is
// an extra character, an empty Getippt a missing one; a case-only difference
// has both, differing in case only.
struct TVerwechslung
{
    QString Erwartet;
    QString Getippt;
    int Anzahl = 0;
};

// One run (or, summed, one day) as the progress table and the tool show it.
struct TLaufSumme
{
    QDateTime Beginn;
    QString Benutzer;
    QString Bereich;
    QString Datei;
    int Zeilen = 0; // line attempts
    int RichtigeZeilen = 0;
    qint64 Anschlaege = 0;
    qint64 FalscheAnschlaege = 0;
    double TippSekunden = 0;
    QVector<TVerwechslung> Verwechslungen; // most frequent first

    double AnschlaegeProMinute() const { return TippSekunden > 0 ? Anschlaege * 60.0 / TippSekunden : 0; }
    double FehlerProHundert() const { return Anschlaege > 0 ? FalscheAnschlaege * 100.0 / Anschlaege : 0; }
};
