#pragma once
// The progress over the days in words: what a screen reader says in place of the chart.
#include <QDate>
#include <QString>
#include <QVector>

#include "StatistikTypen.h"

// One practice day, all its runs summed.
struct TTagesWert
{
    QDate Tag;
    qint64 Anschlaege = 0;
    qint64 FalscheAnschlaege = 0;
    double TippSekunden = 0;

    bool HatTempoS() const { return TippSekunden > 0 && Anschlaege > 0; }
    bool HatFehlerS() const { return Anschlaege > 0; }
    double AnschlaegeProMinute() const { return HatTempoS() ? Anschlaege * 60.0 / TippSekunden : 0; }
    double FehlerProHundert() const { return HatFehlerS() ? FalscheAnschlaege * 100.0 / Anschlaege : 0; }
};

// Rows of runs or of days, summed per calendar day of their start, oldest day first.
QVector<TTagesWert> TagesWerte(const QVector<TLaufSumme> &laeufe);

// The trend of speed and error rate over the TrendTage calendar days that end today (today
// included): the first practice day of that span against the last, each figure as it is spoken
// (speed in whole keystrokes, errors to one decimal), so "gleich geblieben" means the spoken
// numbers are equal. Days without measured typing time (imported logs) count for the error rate
// only. Older days are not part of the trend: after a long break the learner hears when the last
// practice was instead.
inline constexpr int TrendTage = 14;
QString TrendText(const QVector<TLaufSumme> &laeufe, const QDate &heute);

// German number formats of the progress figures: "95", "3,2".
QString TempoZahl(double anschlaegeProMinute);
QString FehlerZahl(double fehlerProHundert);
