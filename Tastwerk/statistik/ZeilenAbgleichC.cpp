#include "ZeilenAbgleichC.h"

#include <vector>

namespace {

QChar Klein(QChar c)
{
    return c.toLower();
}

// Costs are doubled so that a case-only difference can cost half a wrong character: the
// alignment then prefers "H for h" over dropping and inserting letters.
constexpr int KostenFalsch = 2;
constexpr int KostenLuecke = 2;
constexpr int KostenGross = 1;

// Very long lines are not aligned character by character (the table would grow with the
// square of the length); they are compared position by position instead.
constexpr qsizetype MaxZellen = 4 * 1024 * 1024;

} // namespace

QVector<TAbweichung> ZeileAbgleichen(const QString &Getippt, const QString &Soll, bool GrossKleinS)
{
    const qsizetype n = Getippt.size(), m = Soll.size();
    auto kosten = [&](QChar g, QChar s) {
        if (g == s)
            return 0;
        if (Klein(g) == Klein(s))
            return GrossKleinS ? KostenGross : 0;
        return KostenFalsch;
    };
    QVector<TAbweichung> ergebnis;
    auto paar = [&](qsizetype i, qsizetype j) {
        const QChar g = Getippt.at(i), s = Soll.at(j);
        const int k = kosten(g, s);
        if (k == KostenFalsch)
            ergebnis.append({aFalsch, GrossKleinS ? s : Klein(s), GrossKleinS ? g : Klein(g), j});
        else if (k == KostenGross)
            ergebnis.append({aGrossKlein, s, g, j});
    };
    auto zuViel = [&](qsizetype i, qsizetype j) {
        const QChar g = Getippt.at(i);
        ergebnis.append({aZuViel, QChar(), GrossKleinS ? g : Klein(g), j});
    };
    auto fehlt = [&](qsizetype j) {
        const QChar s = Soll.at(j);
        ergebnis.append({aFehlt, GrossKleinS ? s : Klein(s), QChar(), j});
    };

    if ((n + 1) * (m + 1) > MaxZellen) {
        const qsizetype k = std::min(n, m);
        for (qsizetype i = 0; i < k; ++i)
            paar(i, i);
        for (qsizetype i = k; i < n; ++i)
            zuViel(i, m);
        for (qsizetype j = k; j < m; ++j)
            fehlt(j);
        return ergebnis;
    }

    const qsizetype breite = m + 1;
    std::vector<int> d(std::size_t((n + 1) * breite));
    auto at = [&](qsizetype i, qsizetype j) -> int & { return d[std::size_t(i * breite + j)]; };
    for (qsizetype j = 0; j <= m; ++j)
        at(0, j) = int(j) * KostenLuecke;
    for (qsizetype i = 1; i <= n; ++i) {
        at(i, 0) = int(i) * KostenLuecke;
        for (qsizetype j = 1; j <= m; ++j)
            at(i, j) = std::min({at(i - 1, j - 1) + kosten(Getippt.at(i - 1), Soll.at(j - 1)),
                                 at(i - 1, j) + KostenLuecke, at(i, j - 1) + KostenLuecke});
    }

    // Back from the end; on a tie a wrong character is the likelier slip than one missing
    // and one extra.
    qsizetype i = n, j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + kosten(Getippt.at(i - 1), Soll.at(j - 1))) {
            paar(i - 1, j - 1);
            --i;
            --j;
        } else if (j > 0 && at(i, j) == at(i, j - 1) + KostenLuecke) {
            fehlt(j - 1);
            --j;
        } else {
            zuViel(i - 1, j);
            --i;
        }
    }
    std::reverse(ergebnis.begin(), ergebnis.end());
    return ergebnis;
}

int FalscheAnschlaege(const QVector<TAbweichung> &abweichungen, qsizetype sollLaenge)
{
    // The missing end: a run of aFehlt reaching the last character of the template.
    qsizetype endeAb = abweichungen.size();
    qsizetype erwartet = sollLaenge - 1;
    while (endeAb > 0 && abweichungen.at(endeAb - 1).Art == aFehlt &&
           abweichungen.at(endeAb - 1).Position == erwartet) {
        --endeAb;
        --erwartet;
    }
    return int(endeAb) + (endeAb < abweichungen.size() ? 1 : 0);
}

void VerwechslungenZaehlen(const QVector<TAbweichung> &abweichungen, QVector<TVerwechslung> &liste)
{
    for (const TAbweichung &a : abweichungen) {
        const QString erwartet = a.Erwartet.isNull() ? QString() : QString(a.Erwartet);
        const QString getippt = a.Getippt.isNull() ? QString() : QString(a.Getippt);
        auto it = std::find_if(liste.begin(), liste.end(),
                               [&](const TVerwechslung &v) { return v.Erwartet == erwartet && v.Getippt == getippt; });
        if (it == liste.end())
            liste.append({erwartet, getippt, 1});
        else
            ++it->Anzahl;
    }
}
