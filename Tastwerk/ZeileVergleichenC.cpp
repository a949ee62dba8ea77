#include "ZeileVergleichenC.h"

#include <QLocale>

QString TrimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).unicode() <= u' ')
        --n;
    return s.left(n);
}

TVergleich ZeileVergleichen(const QString &Getippt, const QString &Soll, bool GrossKleinS)
{
    TVergleich v;
    v.GeschriebenText = Getippt;
    QString getippt = Getippt;
    QString soll = Soll;
    if (!GrossKleinS) {
        static const QLocale locale = QLocale::system();
        getippt = locale.toLower(getippt);
        soll = locale.toLower(soll);
    }
    if (getippt == soll)
        return v;

    qsizetype lastSpace = 0; // count of characters up to and including the last matching space
    const qsizetype n = getippt.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i >= soll.size() || getippt.at(i) != soll.at(i)) {
            v.GeschriebenText = TrimRight(getippt.left(lastSpace));
            v.SprechenText = soll.mid(v.GeschriebenText.size());
            return v;
        }
        if (getippt.at(i) == u' ')
            lastSpace = i + 1;
    }
    // A proper beginning of the line: a word cut off in the middle is dropped.
    if (n < soll.size() && soll.at(n) != u' ')
        v.GeschriebenText = TrimRight(getippt.left(lastSpace));
    v.SprechenText = soll.mid(v.GeschriebenText.size());
    return v;
}
