#include "FehlerBeschreibungC.h"

#include "SpracheCharTextC.h"

#include <QLocale>

namespace {

const QLocale &Gebietsschema()
{
    static const QLocale locale = QLocale::system();
    return locale;
}

qsizetype GemeinsamerAnfang(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a.at(i) == b.at(i))
        ++i;
    return i;
}

QString Name(QChar c, const TSpracheCharText &Tabelle)
{
    if (c == u' ')
        return QStringLiteral("Leerzeichen");
    const QString s = Tabelle.FindCharStr(QStringView(&c, 1), 0);
    return s.isEmpty() ? QString(c) : s;
}

// Names from the table are nouns of any gender; a few common feminine ones get "eine".
QString MitArtikel(const QString &name)
{
    static const QStringList weiblich = {QStringLiteral("Klammer"), QStringLiteral("Raute"), QStringLiteral("Tilde")};
    for (const QString &w : weiblich)
        if (name.contains(w, Qt::CaseInsensitive))
            return QStringLiteral("eine ") + name;
    return QStringLiteral("ein ") + name;
}

// The word of s around position p (p may sit on the space after it).
QString WortBei(const QString &s, qsizetype p)
{
    qsizetype a = std::min(p, s.size());
    while (a > 0 && s.at(a - 1) != u' ')
        --a;
    qsizetype e = a;
    while (e < s.size() && s.at(e) != u' ')
        ++e;
    return s.mid(a, e - a);
}

// The word that ends right before position p of s, skipping spaces.
QString WortVor(const QString &s, qsizetype p)
{
    qsizetype e = std::min(p, s.size());
    while (e > 0 && s.at(e - 1) == u' ')
        --e;
    return WortBei(s, std::max<qsizetype>(e - 1, 0));
}

} // namespace

QString FehlerBeschreiben(const QString &Getippt, const QString &Soll, bool GrossKleinS,
                          const TSpracheCharText &Tabelle)
{
    // g and s are compared; Getippt and Soll are quoted.
    const QString g = GrossKleinS ? Getippt : Gebietsschema().toLower(Getippt);
    const QString s = GrossKleinS ? Soll : Gebietsschema().toLower(Soll);
    if (g == s)
        return {};

    const qsizetype p = GemeinsamerAnfang(g, s);
    const QString wort = WortBei(Soll, p);

    if (p == g.size()) {
        if (p == 0)
            return QStringLiteral("Du hast nichts getippt.");
        if (s.size() == p + 1)
            return QStringLiteral("Am Ende fehlt %1.").arg(MitArtikel(Name(Soll.at(p), Tabelle)));
        if (s.at(p) == u' ' || g.at(p - 1) == u' ')
            return QStringLiteral("Nach dem Wort %1 fehlt noch etwas.").arg(WortVor(Soll, p));
        return QStringLiteral("Das Wort %1 ist nicht fertig.").arg(wort);
    }
    if (p == s.size()) {
        if (g.mid(p).trimmed().isEmpty())
            return QStringLiteral("Am Ende ist ein Leerzeichen zu viel.");
        return QStringLiteral("Nach dem Ende der Zeile hast du noch etwas getippt.");
    }

    const QChar soll = s.at(p), ist = g.at(p);
    // Each repair of the typed text is scored by how far it then agrees with the line.
    auto reicht = [&](const QString &repariert) { return GemeinsamerAnfang(repariert, s); };
    const qsizetype fehlt = reicht(g.left(p) + soll + g.mid(p));
    const qsizetype zuViel = reicht(g.left(p) + g.mid(p + 1));
    qsizetype vertauscht = -1;
    if (p + 1 < g.size() && p + 1 < s.size() && g.at(p) == s.at(p + 1) && g.at(p + 1) == s.at(p))
        vertauscht = reicht(g.left(p) + s.mid(p, 2) + g.mid(p + 2));
    QString ersetzt = g;
    ersetzt[p] = soll;
    const qsizetype falsch = reicht(ersetzt);

    const bool nurGross = GrossKleinS && ist != soll && ist.toLower() == soll.toLower();
    if (nurGross && falsch >= std::max({fehlt, zuViel, vertauscht}))
        return QStringLiteral("%1 schreibt man mit %2 %3.")
            .arg(wort, soll.isUpper() ? QStringLiteral("großem") : QStringLiteral("kleinem"), QString(Soll.at(p)));

    // On a tie a wrong character is the likelier slip than one missing or extra.
    const qsizetype best = std::max({fehlt, zuViel, vertauscht, falsch});
    if (vertauscht == best)
        return QStringLiteral("Vertauscht: %1 statt %2.").arg(Getippt.mid(p, 2), Soll.mid(p, 2));
    if (falsch == best)
        return QStringLiteral("Statt %1 hast du %2 getippt.")
            .arg(Name(Soll.at(p), Tabelle), Name(Getippt.at(p), Tabelle));
    if (fehlt == best) {
        if (soll == u' ')
            return QStringLiteral("Nach dem Wort %1 fehlt ein Leerzeichen.").arg(WortVor(Soll, p));
        const QString was = MitArtikel(Name(Soll.at(p), Tabelle));
        // A comma or full stop belongs after its word, not into it.
        const bool amWortende = p + 1 == s.size() || s.at(p + 1) == u' ';
        if (!soll.isLetterOrNumber() && amWortende && p > 0 && s.at(p - 1) != u' ')
            return QStringLiteral("Nach dem Wort %1 fehlt %2.").arg(WortVor(Soll.left(p), p), was);
        return QStringLiteral("Im Wort %1 fehlt %2.").arg(wort, was);
    }
    if (ist == u' ') {
        if (p > 0 && s.at(p - 1) != u' ')
            return QStringLiteral("Im Wort %1 ist ein Leerzeichen zu viel.").arg(wort);
        return QStringLiteral("Ein Leerzeichen zu viel.");
    }
    return QStringLiteral("Im Wort %1 ist %2 zu viel.").arg(wort, MitArtikel(Name(Getippt.at(p), Tabelle)));
}
