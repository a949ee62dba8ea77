/*
 * Adds line attempts up into the sums of a run and turns those sums into German sentences and
 * lines. ZeileAddieren merges the confusions and leaves them sorted by count; the text functions
 * rely on that order and do not sort again. Figures pass through Zahl and confusions through
 * VerwechslungText, so the sentence and the list of lines word them alike.
 */
#include "KennzahlenC.h"

#include "SpracheCharTextC.h"

#include <QLocale>
#include <cmath>

namespace {

QString Name(const QString &zeichen, const TSpracheCharText *Tabelle)
{
    // A blank would vanish within the sentence, so it gets a word before the table is asked.
    if (zeichen == u" ")
        return QStringLiteral("Leerzeichen");
    const QString s = Tabelle ? Tabelle->FindCharStr(zeichen, 0) : QString();
    return s.isEmpty() ? zeichen : s;
}

void Sortieren(QVector<TVerwechslung> &liste)
{
    // The sort is stable: confusions with equal counts keep their order, so the one met first
    // stays ahead.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const TVerwechslung &a, const TVerwechslung &b) { return a.Anzahl > b.Anzahl; });
}

} // namespace

void ZeileAddieren(TLaufSumme &summe, const TZeilenVersuch &versuch)
{
    ++summe.Zeilen;
    summe.RichtigeZeilen += versuch.Richtig ? 1 : 0;
    summe.Anschlaege += versuch.Anschlaege;
    summe.FalscheAnschlaege += versuch.FalscheAnschlaege;
    summe.TippSekunden += versuch.TippMs / 1000.0;
    for (const TVerwechslung &v : versuch.Verwechslungen) {
        // A confusion is the same only if both characters agree: "r statt e" and "e statt r" are
        // counted apart. A second "r statt e" with count 2 on top of 3 gives one entry with 5.
        auto it = std::find_if(summe.Verwechslungen.begin(), summe.Verwechslungen.end(), [&](const TVerwechslung &s) {
            return s.Erwartet == v.Erwartet && s.Getippt == v.Getippt;
        });
        if (it == summe.Verwechslungen.end())
            summe.Verwechslungen.append(v);
        else
            it->Anzahl += v.Anzahl;
    }
    Sortieren(summe.Verwechslungen);
}

QString Zahl(double wert)
{
    static const QLocale deutsch(QLocale::German, QLocale::Germany);
    // From 10 on the decimal is dropped: 92.4 becomes "92".
    if (wert >= 10)
        return deutsch.toString(std::lround(wert));
    // Rounding comes before the test for a whole number: 3.27 gives "3,3", 2.04 gives "2" and 9.96
    // gives "10", without a stray ",0".
    const double gerundet = std::round(wert * 10) / 10;
    if (gerundet == std::floor(gerundet))
        return deutsch.toString(qlonglong(gerundet));
    return deutsch.toString(gerundet, 'f', 1);
}

QString VerwechslungText(const TVerwechslung &v, const TSpracheCharText *Tabelle)
{
    // An empty Getippt stands for a character left out, an empty Erwartet for one typed in
    // addition.
    if (v.Getippt.isEmpty())
        return QStringLiteral("%1 fehlt").arg(Name(v.Erwartet, Tabelle));
    if (v.Erwartet.isEmpty())
        return QStringLiteral("%1 zu viel").arg(Name(v.Getippt, Tabelle));
    return QStringLiteral("%1 statt %2").arg(Name(v.Getippt, Tabelle), Name(v.Erwartet, Tabelle));
}

QString KennzahlenSatz(const TLaufSumme &summe, const TSpracheCharText *Tabelle)
{
    // Without lines or keystrokes there is nothing to form a rate from.
    if (summe.Zeilen == 0 || summe.Anschlaege == 0)
        return QStringLiteral("Noch keine Zeile getippt");
    QStringList teile;
    if (summe.TippSekunden > 0) {
        const QString tempo = Zahl(summe.AnschlaegeProMinute());
        // The singular is chosen by the rounded text, not by the value: 0.97 is shown as "1" and
        // so needs "Anschlag".
        teile << (tempo == u"1" ? QStringLiteral("1 Anschlag pro Minute")
                                : QStringLiteral("%1 Anschläge pro Minute").arg(tempo));
    }
    if (summe.FalscheAnschlaege == 0)
        teile << QStringLiteral("keine Fehler");
    else
        teile << QStringLiteral("%1 Fehler auf 100 Anschläge").arg(Zahl(summe.FehlerProHundert()));
    // Only the first entry is named, so the list must already be sorted by count.
    if (!summe.Verwechslungen.isEmpty())
        teile << QStringLiteral("am häufigsten ") + VerwechslungText(summe.Verwechslungen.first(), Tabelle);
    return teile.join(QStringLiteral(", "));
}

QStringList KennzahlenZeilen(const TLaufSumme &summe, const TSpracheCharText *Tabelle)
{
    QStringList zeilen;
    if (summe.Zeilen == 0 || summe.Anschlaege == 0)
        return zeilen;
    // Runs without typing times, such as imported ones, get no speed line.
    if (summe.TippSekunden > 0)
        zeilen << QStringLiteral("Tempo: %1 Anschläge pro Minute").arg(Zahl(summe.AnschlaegeProMinute()));
    zeilen << QStringLiteral("Fehler auf 100 Anschläge: %1").arg(Zahl(summe.FehlerProHundert()));
    QStringList verwechslungen;
    for (const TVerwechslung &v : summe.Verwechslungen.mid(0, 3))
        verwechslungen << VerwechslungText(v, Tabelle);
    if (!verwechslungen.isEmpty())
        zeilen << QStringLiteral("Am häufigsten: ") + verwechslungen.join(QStringLiteral(", "));
    return zeilen;
}
