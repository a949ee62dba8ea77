/*
 * Resolves a name written with '\' or '/' to an entry below a base folder, in two passes. The
 * first works on the letters alone and reduces the name to a list of parts. The second walks the
 * disk from the base, one part per step, and stops at the first part that does not fit exactly one
 * entry.
 */
#include "PfadC.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IstArt(const QFileInfo &info, bool ordnerS)
{
    return ordnerS ? info.isDir() : info.isFile();
}

} // namespace

TPfad PfadAufloesen(const QString &ABasis, const QString &AName, TPfadArt AArt)
{
    TPfad r;
    r.Name = AName;
    // ".." is taken by the letters, before anything is looked up, as Windows does.
    QStringList teile;
    for (const QString &teil : QString(AName).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        if (teil == u".")
            continue;
        if (teil == u"..") {
            // For "a/../../b" the first ".." removes "a" and the second finds the list empty, so
            // the name is refused before "b" is seen.
            if (teile.isEmpty()) {
                r.Status = TPfadStatus::Ausserhalb;
                return r;
            }
            teile.removeLast();
        } else {
            teile << teil;
        }
    }
    QString basis = ABasis;
    while (basis.size() > 1 && basis.endsWith(u'/'))
        basis.chop(1);
    // This spelling is what a failed walk reports; success replaces it with the one on disk.
    r.Pfad = teile.isEmpty() ? basis : basis + u'/' + teile.join(u'/');
    if (teile.isEmpty()) {
        r.Status = AArt == TPfadArt::Ordner && QFileInfo(basis).isDir() ? TPfadStatus::Gefunden : TPfadStatus::Fehlt;
        return r;
    }

    QString ort = basis;
    for (qsizetype i = 0; i < teile.size(); ++i) {
        const QString &teil = teile.at(i);
        const bool ordnerS = i + 1 < teile.size() || AArt == TPfadArt::Ordner;
        const QString genau = ort + u'/' + teil;
        // The exact spelling wins, so "a.txt" beside "A.txt" is ambiguous only when the name
        // matches neither letter for letter.
        if (IstArt(QFileInfo(genau), ordnerS)) {
            ort = genau;
            continue;
        }
        QStringList passend;
        const QDir::Filters filter = (ordnerS ? QDir::Dirs : QDir::Files) | QDir::Hidden | QDir::NoDotAndDotDot;
        for (const QString &name : QDir(ort).entryList(filter, QDir::Name))
            if (name.compare(teil, Qt::CaseInsensitive) == 0)
                passend << name;
        if (passend.size() != 1) {
            r.Status = passend.isEmpty() ? TPfadStatus::Fehlt : TPfadStatus::Mehrdeutig;
            r.Stelle = teil;
            r.Kandidaten = passend;
            return r;
        }
        ort += u'/' + passend.first();
    }
    r.Status = TPfadStatus::Gefunden;
    r.Pfad = ort;
    return r;
}
