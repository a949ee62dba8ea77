/*
 * Turns the stored runs into a short German text about speed and error rate. TrendText has
 * TagesWerte sum the runs per day, drops days without keystrokes and keeps those inside the span
 * ending today. No such day or a single one gives a sentence of its own; otherwise TempoSatz and
 * FehlerSatz each compare the first day with the last. Comparison and output both go through
 * TempoStufe and FehlerStufe, so the words "gestiegen" and "gesunken" cannot contradict the
 * numbers beside them.
 */
#include "TrendText.h"

#include <QLocale>
#include <QMap>
#include <cmath>

namespace {

const QLocale &Deutsch()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

QString Datum(const QDate &d)
{
    return Deutsch().toString(d, QStringLiteral("d.M.yyyy"));
}

// The figures as they are spoken: compared in these units, so a change nobody hears is no change.
qint64 TempoStufe(double v)
{
    return std::llround(v);
}
qint64 FehlerStufe(double v)
{
    // Counts in tenths: 3.16 and 3.24 both give 32, are both spoken as "3,2" and so count as
    // equal.
    return std::llround(v * 10);
}

QString Zeitraum()
{
    return QStringLiteral("in den letzten %1 Tagen").arg(TrendTage);
}

QString TempoSatz(const QVector<TTagesWert> &tage)
{
    // Empty when no day of the span has typing time. TrendText then leaves the sentence out.
    if (tage.isEmpty())
        return {};
    const double von = tage.first().AnschlaegeProMinute(), bis = tage.last().AnschlaegeProMinute();
    if (tage.size() == 1)
        return QStringLiteral("Tempo %1 an einem Übungstag: %2 Anschläge pro Minute.").arg(Zeitraum(), TempoZahl(bis));
    if (TempoStufe(von) == TempoStufe(bis))
        return QStringLiteral("Tempo %1 gleich geblieben bei %2 Anschlägen pro Minute.")
            .arg(Zeitraum(), TempoZahl(bis));
    return QStringLiteral("Tempo %1 von %2 auf %3 Anschläge pro Minute %4.")
        .arg(Zeitraum(), TempoZahl(von), TempoZahl(bis),
             TempoStufe(bis) > TempoStufe(von) ? QStringLiteral("gestiegen") : QStringLiteral("gesunken"));
}

QString FehlerSatz(const QVector<TTagesWert> &tage)
{
    if (tage.isEmpty())
        return {};
    const double von = tage.first().FehlerProHundert(), bis = tage.last().FehlerProHundert();
    if (tage.size() == 1)
        return QStringLiteral("Fehlerrate %1 an einem Übungstag: %2 Fehler auf 100 Anschläge.")
            .arg(Zeitraum(), FehlerZahl(bis));
    if (FehlerStufe(von) == FehlerStufe(bis))
        return QStringLiteral("Fehlerrate %1 gleich geblieben bei %2 Fehlern auf 100 Anschläge.")
            .arg(Zeitraum(), FehlerZahl(bis));
    return QStringLiteral("Fehlerrate %1 von %2 auf %3 Fehler auf 100 Anschläge %4.")
        .arg(Zeitraum(), FehlerZahl(von), FehlerZahl(bis),
             FehlerStufe(bis) > FehlerStufe(von) ? QStringLiteral("gestiegen") : QStringLiteral("gesunken"));
}

// "62 Anschläge pro Minute, 3,2 Fehler auf 100 Anschläge" for one day, leaving out what it lacks.
QString TagesFiguren(const TTagesWert &t)
{
    QStringList teile;
    if (t.HatTempoS())
        teile << TempoZahl(t.AnschlaegeProMinute()) + QStringLiteral(" Anschläge pro Minute");
    // Needs no check of its own, because TrendText passes only days that have keystrokes.
    teile << FehlerZahl(t.FehlerProHundert()) + QStringLiteral(" Fehler auf 100 Anschläge");
    return teile.join(QStringLiteral(", "));
}

} // namespace

QString TempoZahl(double anschlaegeProMinute)
{
    return Deutsch().toString(TempoStufe(anschlaegeProMinute));
}

QString FehlerZahl(double fehlerProHundert)
{
    // Formats the rounded tenths, not the raw value, so that the text shows exactly what
    // FehlerSatz compared: 3.24 becomes 32, then 3.2, then "3,2".
    return Deutsch().toString(FehlerStufe(fehlerProHundert) / 10.0, 'f', 1);
}

QVector<TTagesWert> TagesWerte(const QVector<TLaufSumme> &laeufe)
{
    // The map keeps its days sorted by date, which gives the oldest-first order that first() and
    // last() rely on later, whatever the order of the runs.
    QMap<QDate, TTagesWert> tage;
    for (const TLaufSumme &l : laeufe) {
        const QDate tag = l.Beginn.date();
        if (!tag.isValid())
            continue;
        TTagesWert &t = tage[tag];
        t.Tag = tag;
        // The sums are kept, not the rates, so long runs weigh more: 10 wrong of 100 and 2 wrong
        // of 300 make 12 of 400, an error rate of 3,0.
        t.Anschlaege += l.Anschlaege;
        t.FalscheAnschlaege += l.FalscheAnschlaege;
        t.TippSekunden += l.TippSekunden;
    }
    return QVector<TTagesWert>(tage.cbegin(), tage.cend());
}

QString TrendText(const QVector<TLaufSumme> &laeufe, const QDate &heute)
{
    QVector<TTagesWert> geuebt;
    for (const TTagesWert &t : TagesWerte(laeufe))
        if (t.HatFehlerS())
            geuebt << t;
    if (geuebt.isEmpty())
        return QStringLiteral("Noch keine Übungen gespeichert.");

    // Both ends belong to the span, hence the 1: with 14 days and today the 20th, it begins on the
    // 7th.
    const QDate beginn = heute.addDays(1 - TrendTage);
    QVector<TTagesWert> spanne, mitTempo;
    for (const TTagesWert &t : geuebt) {
        if (t.Tag < beginn || t.Tag > heute)
            continue;
        spanne << t;
        if (t.HatTempoS())
            mitTempo << t;
    }
    if (spanne.isEmpty()) {
        const TTagesWert &zuletzt = geuebt.last();
        return QStringLiteral("In den letzten %1 Tagen keine Übungen gespeichert; zuletzt am %2: %3.")
            .arg(QString::number(TrendTage), Datum(zuletzt.Tag), TagesFiguren(zuletzt));
    }
    if (spanne.size() == 1)
        return QStringLiteral("In den letzten %1 Tagen nur ein Übungstag: %2.")
            .arg(QString::number(TrendTage), TagesFiguren(spanne.first()));
    QStringList saetze;
    saetze << TempoSatz(mitTempo) << FehlerSatz(spanne);
    // Without this a missing speed sentence would leave a blank at the start of the text.
    saetze.removeAll(QString());
    return saetze.join(u' ');
}
