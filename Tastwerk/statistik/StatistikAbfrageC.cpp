/*
 * Opens a statistics file for reading and answers questions about runs, days, confusions and slow
 * keys. The constructor does all the opening: read-only, then immutable, and for an older layout
 * through an upgraded temporary copy. If it fails, FFehler holds the reason and FDb is empty, and
 * the queries return empty lists. The queries share Bedingung for the filter and Lesen for
 * execution; the values collected by Bedingung must be bound in the order of their question marks.
 */
#include "StatistikAbfrageC.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

namespace {

// Qt keeps connections under global names, so each object takes a number of its own; two objects
// under one name would replace each other's connection.
QString NeuerName()
{
    static QAtomicInteger<int> zaehler;
    return QStringLiteral("tw_statistik_lesen_%1").arg(zaehler.fetchAndAddRelaxed(1));
}

// Returns -1 if the version cannot be read. SQLite may open a file that is no database without
// complaint and fail only at the first query, so this also serves as the test of a successful
// opening.
int Version(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : -1;
}

QDateTime Zeit(const QVariant &v)
{
    return QDateTime::fromString(v.toString(), Qt::ISODate);
}

} // namespace

TStatistikAbfrage::TStatistikAbfrage(const QString &datei) : FName(NeuerName())
{
    if (!QFileInfo(datei).isFile()) {
        FFehler = QStringLiteral("Die Statistik-Datei \"%1\" gibt es nicht.").arg(datei);
        return;
    }
    auto oeffnen = [&](const QString &name, const QString &optionen) {
        FDb = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName));
        FDb->setDatabaseName(name);
        FDb->setConnectOptions(optionen);
        return FDb->open() && Version(*FDb) >= 0;
    };
    // The order matters: Qt wants no QSqlDatabase object left for a connection when it is removed
    // by name.
    auto schliessen = [&] {
        FDb->close();
        FDb.reset();
        QSqlDatabase::removeDatabase(FName);
    };
    // A copied WAL database without its -shm file, or on a read-only medium, cannot be
    // opened the ordinary way; immutable reads the main file as it stands.
    if (!oeffnen(datei, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"))) {
        schliessen();
        // The path is encoded as a URI, so a "?" or "#" in a file name is not taken for the start
        // of the options.
        const QString uri = QUrl::fromLocalFile(QFileInfo(datei).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                            QStringLiteral("?immutable=1");
        if (!oeffnen(uri, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"))) {
            FFehler = QStringLiteral("Die Statistik-Datei \"%1\" kann nicht gelesen werden; sie ist beschädigt oder "
                                     "keine Statistik von Tastwerk.")
                          .arg(datei);
            schliessen();
            return;
        }
    }
    const int version = Version(*FDb);
    // A newer layout is refused, since its tables may differ from what the queries expect.
    if (version > StatistikVersion) {
        FFehler = QStringLiteral("Die Statistik stammt von einer neueren Tastwerk-Version.");
        schliessen();
        return;
    }
    if (version == StatistikVersion)
        return;
    // An older layout is read from an upgraded copy; the file itself stays as it is.
    schliessen();
    FKopie = std::make_unique<QTemporaryDir>();
    const QString kopie = FKopie->filePath(QStringLiteral("Statistik.sqlite"));
    QSqlError fehler;
    // The steps run from left to right and stop at the first failure. The copy is opened without
    // the read-only option because the upgrade has to write to it.
    if (!QFile::copy(datei, kopie) || !oeffnen(kopie, {}) || !TStatistikDb::SchemaAktualisieren(*FDb, fehler)) {
        FFehler = QStringLiteral("Die Statistik-Datei \"%1\" kann nicht gelesen werden.").arg(datei);
        // If the copying itself failed, no connection was opened and there is nothing to close.
        if (FDb)
            schliessen();
    }
}

TStatistikAbfrage::~TStatistikAbfrage()
{
    // The connection is closed here, before the members are destroyed, so the temporary copy is no
    // longer open when its folder is deleted.
    if (FDb) {
        FDb->close();
        FDb.reset();
        QSqlDatabase::removeDatabase(FName);
    }
}

// Builds the WHERE part and appends its values to werte in the same order. The columns are written
// with the alias l, so a query using it must name the table laeufe l. An empty filter gives an
// empty text.
QString TStatistikAbfrage::Bedingung(const TStatistikFilter &filter, QVariantList &werte) const
{
    QStringList teile;
    if (filter.Seit.isValid()) {
        // Times are stored as ISO text, whose alphabetical order is also the order in time.
        teile << QStringLiteral("l.beginn >= ?");
        werte << filter.Seit.toString(Qt::ISODate);
    }
    if (!filter.Datei.isEmpty()) {
        teile << QStringLiteral("l.datei = ?");
        werte << filter.Datei;
    }
    return teile.isEmpty() ? QString() : QStringLiteral(" WHERE ") + teile.join(QStringLiteral(" AND "));
}

bool TStatistikAbfrage::Lesen(QSqlQuery &q)
{
    // Rows are read once from front to back, so Qt need not keep them in memory.
    q.setForwardOnly(true);
    if (q.exec())
        return true;
    FFehler = QStringLiteral("Die Statistik kann nicht gelesen werden: %1").arg(q.lastError().text());
    return false;
}

// Returns the runs from oldest to newest, each with up to the given number of confusions. Small
// numbers are served from a column of laeufe itself; larger ones need a second query.
QVector<TLaufSumme> TStatistikAbfrage::Laeufe(const TStatistikFilter &filter, int verwechslungen)
{
    QVector<TLaufSumme> ergebnis;
    if (!Offen())
        return ergebnis;
    QVariantList werte;
    const QString wo = Bedingung(filter, werte);
    QSqlQuery q(*FDb);
    q.prepare(QStringLiteral("SELECT l.id, l.beginn, l.benutzer, l.bereich, l.datei, l.zeilen, l.richtige_zeilen,"
                             " l.anschlaege, l.falsche_anschlaege, l.tipp_ms, l.haeufigste FROM laeufe l") +
              wo + QStringLiteral(" ORDER BY l.beginn, l.id"));
    for (const QVariant &w : werte)
        q.addBindValue(w);
    if (!Lesen(q))
        return ergebnis;
    QHash<qint64, qsizetype> index;
    while (q.next()) {
        TLaufSumme s;
        s.Beginn = Zeit(q.value(1));
        s.Benutzer = q.value(2).toString();
        s.Bereich = q.value(3).toString();
        s.Datei = q.value(4).toString();
        s.Zeilen = q.value(5).toInt();
        s.RichtigeZeilen = q.value(6).toInt();
        s.Anschlaege = q.value(7).toLongLong();
        s.FalscheAnschlaege = q.value(8).toLongLong();
        s.TippSekunden = q.value(9).toLongLong() / 1000.0;
        if (verwechslungen <= HaeufigsteAnzahl) {
            const QString haeufigste = q.value(10).toString();
            // Character 30 separates the confusions and 31 their three fields. Empty fields are
            // kept, so a character typed in addition, with nothing expected, still has three
            // parts.
            for (const QString &r : haeufigste.split(QChar(30), Qt::SkipEmptyParts)) {
                const QStringList f = r.split(QChar(31));
                if (f.size() == 3 && s.Verwechslungen.size() < verwechslungen)
                    s.Verwechslungen.append({f[0], f[1], f[2].toInt()});
            }
        }
        // Remembers the place of each run in the result, so the second query can attach its rows
        // by run id.
        index.insert(q.value(0).toLongLong(), ergebnis.size());
        ergebnis.append(std::move(s));
    }
    if (verwechslungen <= HaeufigsteAnzahl || ergebnis.isEmpty())
        return ergebnis;
    QSqlQuery v(*FDb);
    // The rows are numbered within each run, so the limit applies per run and not to the whole
    // result. Equal counts are ordered by their characters, which keeps the choice the same from
    // call to call.
    v.prepare(
        QStringLiteral("SELECT lauf, erwartet, getippt, anzahl FROM (SELECT v.lauf, v.erwartet, v.getippt,"
                       " v.anzahl, row_number() OVER (PARTITION BY v.lauf ORDER BY v.anzahl DESC,"
                       " v.erwartet, v.getippt) AS rang FROM lauf_verwechslungen v JOIN laeufe l ON l.id = v.lauf") +
        wo + QStringLiteral(") WHERE rang <= ? ORDER BY lauf, rang"));
    for (const QVariant &w : werte)
        v.addBindValue(w);
    // The limit is bound last because its question mark follows those of the filter.
    v.addBindValue(verwechslungen);
    if (!Lesen(v))
        return ergebnis;
    while (v.next()) {
        const auto it = index.constFind(v.value(0).toLongLong());
        if (it != index.cend())
            ergebnis[*it].Verwechslungen.append({v.value(1).toString(), v.value(2).toString(), v.value(3).toInt()});
    }
    return ergebnis;
}

// Sums the runs of each calendar day. User, area and file stay empty, as a day may mix several of
// them.
QVector<TLaufSumme> TStatistikAbfrage::Tage(const TStatistikFilter &filter)
{
    QVector<TLaufSumme> ergebnis;
    if (!Offen())
        return ergebnis;
    QVariantList werte;
    QSqlQuery q(*FDb);
    // The first 10 characters of an ISO time are its date: "2024-05-01T08:30:00" belongs to
    // "2024-05-01".
    q.prepare(QStringLiteral("SELECT substr(l.beginn, 1, 10) AS tag, sum(l.zeilen), sum(l.richtige_zeilen),"
                             " sum(l.anschlaege), sum(l.falsche_anschlaege), sum(l.tipp_ms) FROM laeufe l") +
              Bedingung(filter, werte) + QStringLiteral(" GROUP BY tag ORDER BY tag"));
    for (const QVariant &w : werte)
        q.addBindValue(w);
    if (!Lesen(q))
        return ergebnis;
    while (q.next()) {
        TLaufSumme s;
        s.Beginn = QDateTime(QDate::fromString(q.value(0).toString(), Qt::ISODate), QTime(0, 0));
        s.Zeilen = q.value(1).toInt();
        s.RichtigeZeilen = q.value(2).toInt();
        s.Anschlaege = q.value(3).toLongLong();
        s.FalscheAnschlaege = q.value(4).toLongLong();
        s.TippSekunden = q.value(5).toLongLong() / 1000.0;
        ergebnis.append(std::move(s));
    }
    return ergebnis;
}

QVector<TVerwechslung> TStatistikAbfrage::Verwechslungen(const TStatistikFilter &filter, int anzahl)
{
    QVector<TVerwechslung> ergebnis;
    if (!Offen())
        return ergebnis;
    QVariantList werte;
    const QString wo = Bedingung(filter, werte);
    QSqlQuery q(*FDb);
    // Over all runs the sums are kept ready; a filter adds up the runs it keeps.
    q.prepare(
        (wo.isEmpty() ? QStringLiteral("SELECT erwartet, getippt, anzahl AS n FROM verwechslungen_gesamt")
                      : QStringLiteral("SELECT v.erwartet, v.getippt, sum(v.anzahl) AS n FROM lauf_verwechslungen v"
                                       " JOIN laeufe l ON l.id = v.lauf") +
                            wo + QStringLiteral(" GROUP BY v.erwartet, v.getippt")) +
        QStringLiteral(" ORDER BY n DESC, 1, 2") + (anzahl > 0 ? QStringLiteral(" LIMIT %1").arg(anzahl) : QString()));
    for (const QVariant &w : werte)
        q.addBindValue(w);
    if (!Lesen(q))
        return ergebnis;
    while (q.next())
        ergebnis.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()});
    return ergebnis;
}

QVector<TTastenWert> TStatistikAbfrage::MeistVerwechselteTasten(int anzahl, const TStatistikFilter &filter)
{
    QVector<TTastenWert> ergebnis;
    if (!Offen())
        return ergebnis;
    QVariantList werte;
    QString wo = Bedingung(filter, werte);
    // Characters typed in addition have no expected key and are left out. The condition joins the
    // filter with AND or, without one, opens the WHERE part itself.
    wo += (wo.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral("v.erwartet <> ''");
    QSqlQuery q(*FDb);
    q.prepare(QStringLiteral("SELECT v.erwartet, sum(v.anzahl) AS n FROM lauf_verwechslungen v JOIN laeufe l"
                             " ON l.id = v.lauf") +
              wo + QStringLiteral(" GROUP BY v.erwartet ORDER BY n DESC, 1 LIMIT ?"));
    for (const QVariant &w : werte)
        q.addBindValue(w);
    q.addBindValue(anzahl);
    if (!Lesen(q))
        return ergebnis;
    while (q.next())
        ergebnis.append({q.value(0).toString(), q.value(1).toDouble()});
    return ergebnis;
}

QVector<TTastenWert> TStatistikAbfrage::LangsamsteTasten(int anzahl, int minAnzahl, const TStatistikFilter &filter)
{
    QVector<TTastenWert> ergebnis;
    if (!Offen())
        return ergebnis;
    QVariantList werte;
    QSqlQuery q(*FDb);
    // The mean is taken over the keystrokes, not over the means of the runs. 300 ms for 2 and 500
    // ms for 1 give 800 / 3 = 266.7 ms; the factor 1.0 keeps SQLite from dropping the fraction.
    q.prepare(QStringLiteral("SELECT t.taste, sum(t.ms) * 1.0 / sum(t.anzahl) AS mittel FROM lauf_tasten t"
                             " JOIN laeufe l ON l.id = t.lauf") +
              Bedingung(filter, werte) +
              QStringLiteral(" GROUP BY t.taste HAVING sum(t.anzahl) >= ? AND t.taste <> ' '"
                             " ORDER BY mittel DESC, 1 LIMIT ?"));
    for (const QVariant &w : werte)
        q.addBindValue(w);
    // The order follows the question marks: filter values, minimum, then limit.
    q.addBindValue(minAnzahl);
    q.addBindValue(anzahl);
    if (!Lesen(q))
        return ergebnis;
    while (q.next())
        ergebnis.append({q.value(0).toString(), q.value(1).toDouble()});
    return ergebnis;
}

// Collects keys for an exercise: the confused ones first, then slow ones until the number is
// reached.
QString TStatistikAbfrage::UebungsTasten(int anzahl)
{
    QString tasten;
    auto dazu = [&](const QVector<TTastenWert> &liste) {
        for (const TTastenWert &t : liste)
            if (tasten.size() < anzahl && t.Taste != u" " && !tasten.contains(t.Taste))
                tasten += t.Taste;
    };
    dazu(MeistVerwechselteTasten(anzahl));
    dazu(LangsamsteTasten(anzahl));
    return tasten;
}
