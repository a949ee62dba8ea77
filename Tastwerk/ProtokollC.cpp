#include "ProtokollC.h"

#include "IClock.h"
#include "KwTextFile.h"

#include <QFile>
#include <QFileInfo>

TProtokoll::TProtokoll(IClock &clock) : FClock(clock) {}

namespace {

QString Uhrzeit(const QDateTime &t)
{
    return t.time().toString(QStringLiteral("hh:mm:ss"));
}

QString ZeilenEintrag(const TProtokollAngaben &a, const QString &wort)
{
    return QStringLiteral("Zeile: %1/%2 (%3)\rText: %4").arg(a.Zeile).arg(a.Zeilen).arg(wort, a.ZeilenText);
}

} // namespace

void TProtokoll::Schreiben(TProtokollText pt, const TProtokollAngaben &a)
{
    switch (pt) {
    case ptNeu:
        FEintraege.clear();
        FEintraege << QStringLiteral("Tastwerk-Protokoll vom %1:\rBenutzername: %2\rTrainingsbereich: %3\r"
                                     "Trainingstitel: %4\rOriginalanschläge: %5")
                          .arg(FClock.Now().date().toString(QStringLiteral("dd.MM.yyyy")), a.Benutzername, a.Bereich,
                               a.Titel, ZiffernGruppieren(a.OriginalCount));
        FStartzeit = FClock.Now();
        FEintraege << QStringLiteral("Startzeit: %1").arg(Uhrzeit(FStartzeit)) << QString();
        return;
    case ptFortsetzen:
        FEintraege.clear();
        if (!a.Dateiname.isEmpty() && QFileInfo::exists(a.Dateiname)) {
            try {
                FEintraege = TextZerlegen(LoadTextFromFile(a.Dateiname));
            } catch (...) {
                FEintraege.clear();
            }
        }
        FStartzeit = FClock.Now();
        FEintraege << QStringLiteral("\rFortsetzungs-Zeit: %1").arg(Uhrzeit(FStartzeit));
        return;
    case ptFertig:
        FEintraege << QString();
        FEndzeit = FClock.Now();
        FEintraege << QStringLiteral("Endzeit: %1").arg(Uhrzeit(FEndzeit))
                   << QStringLiteral("Trainingsdauer: %1").arg(Dauer(FStartzeit, FEndzeit))
                   << QStringLiteral("Das Training ist abgeschlossen.\rTrainierte Zeilen: %1\rFehleingaben: %2")
                          .arg(a.Zeilen)
                          .arg(a.Fehler);
        break;
    case ptWeiter:
        FEintraege << ZeilenEintrag(a, QStringLiteral("Übersprungen"));
        break;
    case ptZurueck:
        FEintraege << ZeilenEintrag(a, QStringLiteral("Zurückgesprungen"));
        break;
    case ptRichtig:
        FEintraege << ZeilenEintrag(a, QStringLiteral("Richtig"));
        break;
    case ptFalsch:
        FEintraege << ZeilenEintrag(a, QStringLiteral("Falsch")) << QStringLiteral("Getippt: %1").arg(a.Getippt);
        break;
    case ptBeenden:
        FEintraege << QStringLiteral("\rDas Training wurde vorzeitig beendet!");
        break;
    }
    Speichern(a.Dateiname);
}

void TProtokoll::Speichern(const QString &dateiname) const
{
    if (dateiname.isEmpty())
        return;
    try {
        QFile datei(dateiname);
        if (datei.exists())
            datei.setPermissions(datei.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        SaveTextToFile(dateiname, Text(), fttAnsi);
    } catch (...) {
        // The entries stay in memory; the run goes on without a message.
    }
}

bool TProtokoll::NamensteilGueltig(const QString &teil)
{
    // A separator could steer the file out of the log folder; a bare folder reference or a
    // control character makes a name nobody could find or read out. Everything else the file
    // system takes is kept, so that every title gets its log.
    if (teil == u"." || teil == u"..")
        return false;
    for (QChar c : teil) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
#ifdef Q_OS_WIN
        if (QStringView(u"<>:\"|?*").contains(c))
            return false;
#endif
    }
#ifdef Q_OS_WIN
    if (teil.contains(QStringLiteral("..")))
        return false;
#endif
    return true;
}

QString TProtokoll::Dateiname(const QString &ordner, const QString &benutzer, const QString &bereich,
                              const QString &titel)
{
    // Without a documents folder there is no log: a bare name would land in the working folder,
    // which for a desktop launcher is the read-only program folder.
    if (ordner.isEmpty() || !NamensteilGueltig(benutzer) || !NamensteilGueltig(bereich) || !NamensteilGueltig(titel))
        return {};
    const QString name = QStringLiteral("%1_%2_%3.pro").arg(benutzer, bereich, titel);
    if (name.startsWith(u'.')) // a hidden log would look like a lost one
        return {};
    QString pfad = ordner;
    if (!pfad.isEmpty() && !pfad.endsWith(u'/'))
        pfad += u'/';
    return pfad + name;
}

QString TProtokoll::ZiffernGruppieren(qint64 zahl)
{
    QString s = QString::number(zahl);
    const qsizetype anfang = s.startsWith(u'-') ? 1 : 0;
    for (qsizetype i = s.size() - 3; i > anfang; i -= 3)
        s.insert(i, u'.');
    return s;
}

QString TProtokoll::Dauer(const QDateTime &start, const QDateTime &ende)
{
    qint64 sekunden = start.secsTo(ende);
    if (sekunden < 0) // the clock was turned back: fall back to the times of day
        sekunden = (start.time().secsTo(ende.time()) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(sekunden / 3600, 2, 10, QLatin1Char('0'))
        .arg(sekunden / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(sekunden % 60, 2, 10, QLatin1Char('0'));
}

QStringList TProtokoll::TextZerlegen(const QString &text)
{
    QStringList teile;
    qsizetype anfang = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        teile << text.mid(anfang, i - anfang);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        anfang = i + 1;
    }
    if (anfang < n)
        teile << text.mid(anfang);
    return teile;
}
