/*
 * Keeps runs and their line attempts in SQLite through a named Qt connection, and creates or
 * upgrades the tables while opening. A writer calls Oeffnen, then Beginnen, LaufAnlegen for a new
 * run, ZeileSchreiben, and at the end Festschreiben, or Zuruecknehmen if a step failed. A line is
 * stored in detail and also added to running sums, so both have to change in one transaction to
 * stay in step. The upgrade from version 1 computes the line and confusion sums from the stored
 * details. The cause of a failed write is left in FFehler.
 */
#include "StatistikDbC.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Qt keeps connections in one process-wide list by name, and adding a name twice replaces the
// older connection. The counter gives tw_statistik_0, tw_statistik_1 and so on; it is atomic
// because objects may be created on different threads.
QString NeuerVerbindungsname()
{
    static QAtomicInteger<int> zaehler;
    return QStringLiteral("tw_statistik_%1").arg(zaehler.fetchAndAddRelaxed(1));
}

// Stops at the first statement that fails and does not undo the earlier ones, so the caller needs
// a transaction around it. On success fehler is left as it was.
bool Alle(QSqlDatabase &db, const QStringList &befehle, QSqlError &fehler)
{
    QSqlQuery q(db);
    for (const QString &sql : befehle)
        if (!q.exec(sql)) {
            fehler = q.lastError();
            return false;
        }
    return true;
}

// The first HaeufigsteAnzahl confusions of a run, fields parted by char(31), records by char(30):
// typed characters never include control characters.
QString HaeufigsteSql(const QString &lauf)
{
    // The argument lauf becomes part of the SQL text, so it has to be a column name or a
    // placeholder. Confusions a/s 5 times and d/f twice give the records a, s, 5 and d, f, 2. A
    // run without confusions would give NULL, which the NOT NULL column refuses, hence the
    // coalesce to an empty text.
    return QStringLiteral(
               "coalesce((SELECT group_concat(erwartet || char(31) || getippt || char(31) || anzahl, char(30))"
               " FROM (SELECT erwartet, getippt, anzahl FROM lauf_verwechslungen WHERE lauf = %1"
               " ORDER BY anzahl DESC, erwartet, getippt LIMIT %2)), '')")
        .arg(lauf)
        .arg(HaeufigsteAnzahl);
}

QString Zeit(const QDateTime &t)
{
    // Fixed width with the largest unit first, so comparing the texts also compares the times and
    // the index on beginn can serve date ranges. Milliseconds and the time zone are not stored.
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

} // namespace

QString StatistikDateiname(const QString &datenOrdner)
{
    return QDir(datenOrdner).filePath(QStringLiteral("Statistik.sqlite"));
}

// Extended SQLite codes carry the primary code in their low byte: 261 & 0xff is 5, which callers
// know as busy. An error without a numeric code, such as the one for a newer schema version, gives
// 0.
int SqliteCode(const QSqlError &fehler)
{
    bool ok = false;
    const int code = fehler.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

// Only picks the name; the connection is made in Oeffnen and so belongs to the thread that calls
// it. Reopening uses the same name again.
TStatistikDb::TStatistikDb(const QString &datei) : FDatei(datei), FName(NeuerVerbindungsname()) {}

TStatistikDb::~TStatistikDb()
{
    Schliessen();
}

void TStatistikDb::Schliessen()
{
    if (!FDb.isValid())
        return;
    FDb.close();
    // Our handle has to go before removeDatabase, otherwise Qt finds the connection still in use.
    // FFehler is not touched, so the cause can still be read after closing.
    FDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
}

bool TStatistikDb::Ausfuehren(const QString &sql)
{
    QSqlQuery q(FDb);
    if (q.exec(sql))
        return true;
    FFehler = q.lastError();
    return false;
}

bool TStatistikDb::Oeffnen()
{
    Schliessen();
    FFehler = {};
    // SQLite creates a missing file but not a missing folder. If this fails, open reports it.
    QDir().mkpath(QFileInfo(FDatei).absolutePath());
    FDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
    FDb.setDatabaseName(FDatei);
    // Waiting a moment for another writer costs nothing here: we are off the key path.
    FDb.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    if (!FDb.open()) {
        FFehler = FDb.lastError();
        Schliessen();
        return false;
    }
    // NORMAL keeps every committed line through a crash of the program; only a power
    // loss can take the last ones.
    if (!Ausfuehren(QStringLiteral("PRAGMA journal_mode=WAL")) ||
        !Ausfuehren(QStringLiteral("PRAGMA synchronous=NORMAL")) || !SchemaAktualisieren(FDb, FFehler)) {
        if (!FFehler.isValid())
            FFehler = FDb.lastError();
        Schliessen();
        return false;
    }
    return true;
}

bool TStatistikDb::Beginnen()
{
    // IMMEDIATE takes the write lock at once, so another writer is met here, after the busy
    // timeout, and not halfway through the rows of a line.
    return Ausfuehren(QStringLiteral("BEGIN IMMEDIATE"));
}

bool TStatistikDb::Festschreiben()
{
    return Ausfuehren(QStringLiteral("COMMIT"));
}

// Leaves FFehler alone, so the error that led here survives. The result is ignored because SQLite
// may already have rolled back by itself, for instance on a full disk.
void TStatistikDb::Zuruecknehmen()
{
    QSqlQuery(FDb).exec(QStringLiteral("ROLLBACK"));
}

bool TStatistikDb::SchemaVersion1Anlegen(QSqlDatabase &db)
{
    QSqlError fehler;
    return Alle(
        db,
        {QStringLiteral("CREATE TABLE laeufe(id INTEGER PRIMARY KEY, beginn TEXT NOT NULL, benutzer TEXT NOT NULL,"
                        " bereich TEXT NOT NULL, datei TEXT NOT NULL)"),
         QStringLiteral("CREATE TABLE zeilen(id INTEGER PRIMARY KEY, lauf INTEGER NOT NULL REFERENCES laeufe(id),"
                        " ende TEXT NOT NULL, zeile INTEGER NOT NULL, text TEXT NOT NULL,"
                        " anschlaege INTEGER NOT NULL, falsche_anschlaege INTEGER NOT NULL,"
                        " falsche_enter INTEGER NOT NULL, tipp_ms INTEGER NOT NULL, richtig INTEGER NOT NULL)"),
         QStringLiteral("CREATE TABLE verwechslungen(zeile INTEGER NOT NULL REFERENCES zeilen(id),"
                        " erwartet TEXT NOT NULL, getippt TEXT NOT NULL, anzahl INTEGER NOT NULL)"),
         QStringLiteral("PRAGMA user_version=1")},
        fehler);
}

bool TStatistikDb::SchemaAktualisieren(QSqlDatabase &db, QSqlError &fehler)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        fehler = q.lastError();
        return false;
    }
    const int version = q.value(0).toInt();
    q.finish();
    if (version == StatistikVersion)
        return true;
    if (version > StatistikVersion) {
        fehler = QSqlError(QStringLiteral("Die Statistik stammt von einer neueren Tastwerk-Version."), {},
                           QSqlError::UnknownError);
        return false;
    }
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        fehler = q.lastError();
        return false;
    }
    // A new database gets the version 1 tables and then takes the same steps as an old one. Their
    // order matters: lauf_verwechslungen is filled first, because verwechslungen_gesamt and
    // haeufigste are computed from it. Version 1 stored no key times, so lauf_tasten stays empty
    // for its runs.
    bool ok = version >= 1 || SchemaVersion1Anlegen(db);
    // Version 2: the sums of each run kept in its row, per-run confusions and key times,
    // a source for imported runs, and indexes for the progress window's queries.
    ok = ok &&
         Alle(db,
              {QStringLiteral("ALTER TABLE laeufe ADD COLUMN zeilen INTEGER NOT NULL DEFAULT 0"),
               QStringLiteral("ALTER TABLE laeufe ADD COLUMN richtige_zeilen INTEGER NOT NULL DEFAULT 0"),
               QStringLiteral("ALTER TABLE laeufe ADD COLUMN anschlaege INTEGER NOT NULL DEFAULT 0"),
               QStringLiteral("ALTER TABLE laeufe ADD COLUMN falsche_anschlaege INTEGER NOT NULL DEFAULT 0"),
               QStringLiteral("ALTER TABLE laeufe ADD COLUMN tipp_ms INTEGER NOT NULL DEFAULT 0"),
               QStringLiteral("ALTER TABLE laeufe ADD COLUMN quelle TEXT"),
               // the run's most frequent confusions, kept ready for the progress table
               QStringLiteral("ALTER TABLE laeufe ADD COLUMN haeufigste TEXT NOT NULL DEFAULT ''"),
               QStringLiteral("CREATE UNIQUE INDEX laeufe_quelle ON laeufe(quelle)"),
               QStringLiteral("CREATE INDEX laeufe_beginn ON laeufe(beginn)"),
               QStringLiteral("CREATE INDEX zeilen_lauf ON zeilen(lauf)"),
               QStringLiteral("CREATE INDEX verwechslungen_zeile ON verwechslungen(zeile)"),
               QStringLiteral("CREATE TABLE lauf_verwechslungen(lauf INTEGER NOT NULL REFERENCES laeufe(id),"
                              " erwartet TEXT NOT NULL, getippt TEXT NOT NULL, anzahl INTEGER NOT NULL,"
                              " PRIMARY KEY(lauf, erwartet, getippt)) WITHOUT ROWID"),
               QStringLiteral("CREATE TABLE verwechslungen_gesamt(erwartet TEXT NOT NULL, getippt TEXT NOT NULL,"
                              " anzahl INTEGER NOT NULL, PRIMARY KEY(erwartet, getippt)) WITHOUT ROWID"),
               QStringLiteral("CREATE TABLE lauf_tasten(lauf INTEGER NOT NULL REFERENCES laeufe(id),"
                              " taste TEXT NOT NULL, anzahl INTEGER NOT NULL, ms INTEGER NOT NULL,"
                              " PRIMARY KEY(lauf, taste)) WITHOUT ROWID"),
               QStringLiteral("UPDATE laeufe SET (zeilen, richtige_zeilen, anschlaege, falsche_anschlaege, tipp_ms) ="
                              " (SELECT count(*), coalesce(sum(richtig), 0), coalesce(sum(anschlaege), 0),"
                              " coalesce(sum(falsche_anschlaege), 0), coalesce(sum(tipp_ms), 0)"
                              " FROM zeilen WHERE zeilen.lauf = laeufe.id)"),
               QStringLiteral("INSERT INTO lauf_verwechslungen SELECT z.lauf, v.erwartet, v.getippt, sum(v.anzahl)"
                              " FROM verwechslungen v JOIN zeilen z ON z.id = v.zeile GROUP BY 1, 2, 3"),
               QStringLiteral("INSERT INTO verwechslungen_gesamt SELECT erwartet, getippt, sum(anzahl)"
                              " FROM lauf_verwechslungen GROUP BY 1, 2"),
               QStringLiteral("UPDATE laeufe SET haeufigste = ") + HaeufigsteSql(QStringLiteral("laeufe.id")),
               QStringLiteral("PRAGMA user_version=2")},
              fehler);
    if (!ok) {
        if (!fehler.isValid())
            fehler = q.lastError();
        // SQLite also undoes table changes and user_version, so the next attempt starts from the
        // old layout again.
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    if (!q.exec(QStringLiteral("COMMIT"))) {
        fehler = q.lastError();
        // A failed COMMIT can leave the transaction open. The error is taken before this, as the
        // next exec replaces it.
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}

qint64 TStatistikDb::LaufAnlegen(const TLaufKopf &kopf, const QString &quelle)
{
    QSqlQuery q(FDb);
    q.prepare(QStringLiteral("INSERT INTO laeufe(beginn, benutzer, bereich, datei, quelle) VALUES(?, ?, ?, ?, ?)"
                             " ON CONFLICT(quelle) DO NOTHING"));
    q.addBindValue(Zeit(kopf.Beginn));
    q.addBindValue(kopf.Benutzer);
    q.addBindValue(kopf.Bereich);
    q.addBindValue(kopf.Datei);
    // A unique index lets NULL occur repeatedly, so runs without a source never collide; an empty
    // text would fit only once.
    q.addBindValue(quelle.isEmpty() ? QVariant() : QVariant(quelle));
    if (!q.exec()) {
        FFehler = q.lastError();
        return -1;
    }
    // The row count is checked first, because after DO NOTHING the last insert id would still be
    // that of an earlier row.
    return q.numRowsAffected() == 0 ? 0 : q.lastInsertId().toLongLong();
}

// Opens no transaction itself: called outside one, a failure midway would leave a line without its
// sums. The run's row must exist, since an UPDATE that matches no row reports no error.
bool TStatistikDb::ZeileSchreiben(qint64 lauf, const TZeilenVersuch &v)
{
    QSqlQuery q(FDb);
    auto fehler = [&] {
        FFehler = q.lastError();
        return false;
    };
    q.prepare(
        QStringLiteral("INSERT INTO zeilen(lauf, ende, zeile, text, anschlaege, falsche_anschlaege, falsche_enter,"
                       " tipp_ms, richtig) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant &x :
         {QVariant(lauf), QVariant(Zeit(v.Ende)), QVariant(v.Zeile), QVariant(v.Text), QVariant(v.Anschlaege),
          QVariant(v.FalscheAnschlaege), QVariant(v.FalscheEnter), QVariant(v.TippMs), QVariant(v.Richtig ? 1 : 0)})
        q.addBindValue(x);
    if (!q.exec())
        return fehler();
    const qint64 zeile = q.lastInsertId().toLongLong();

    // Adds what the upgrade would get by summing zeilen: a correct line with 40 keystrokes, 2 of
    // them wrong, adds 1, 1, 40 and 2.
    q.prepare(QStringLiteral("UPDATE laeufe SET zeilen = zeilen + 1, richtige_zeilen = richtige_zeilen + ?,"
                             " anschlaege = anschlaege + ?, falsche_anschlaege = falsche_anschlaege + ?,"
                             " tipp_ms = tipp_ms + ? WHERE id = ?"));
    for (const QVariant &x : {QVariant(v.Richtig ? 1 : 0), QVariant(v.Anschlaege), QVariant(v.FalscheAnschlaege),
                              QVariant(v.TippMs), QVariant(lauf)})
        q.addBindValue(x);
    if (!q.exec())
        return fehler();

    for (const TVerwechslung &w : v.Verwechslungen) {
        q.prepare(QStringLiteral("INSERT INTO verwechslungen(zeile, erwartet, getippt, anzahl) VALUES(?, ?, ?, ?)"));
        for (const QVariant &x : {QVariant(zeile), QVariant(w.Erwartet), QVariant(w.Getippt), QVariant(w.Anzahl)})
            q.addBindValue(x);
        if (!q.exec())
            return fehler();
        // The name excluded stands for the row that could not be inserted: with 4 stored and 2
        // new, the count becomes 6.
        q.prepare(
            QStringLiteral("INSERT INTO lauf_verwechslungen(lauf, erwartet, getippt, anzahl) VALUES(?, ?, ?, ?)"
                           " ON CONFLICT(lauf, erwartet, getippt) DO UPDATE SET anzahl = anzahl + excluded.anzahl"));
        for (const QVariant &x : {QVariant(lauf), QVariant(w.Erwartet), QVariant(w.Getippt), QVariant(w.Anzahl)})
            q.addBindValue(x);
        if (!q.exec())
            return fehler();
        q.prepare(QStringLiteral("INSERT INTO verwechslungen_gesamt(erwartet, getippt, anzahl) VALUES(?, ?, ?)"
                                 " ON CONFLICT(erwartet, getippt) DO UPDATE SET anzahl = anzahl + excluded.anzahl"));
        for (const QVariant &x : {QVariant(w.Erwartet), QVariant(w.Getippt), QVariant(w.Anzahl)})
            q.addBindValue(x);
        if (!q.exec())
            return fehler();
    }
    // Runs after the loop because it reads the finished counts. The text is built anew, as a pair
    // outside the first three may have overtaken one of them.
    if (!v.Verwechslungen.isEmpty()) {
        q.prepare(QStringLiteral("UPDATE laeufe SET haeufigste = ") + HaeufigsteSql(QStringLiteral("?")) +
                  QStringLiteral(" WHERE id = ?"));
        // Bound twice: the first placeholder is inside the subquery, the second in WHERE.
        q.addBindValue(lauf);
        q.addBindValue(lauf);
        if (!q.exec())
            return fehler();
    }
    for (const TTastenDauer &t : v.Tasten) {
        // Count and time are both kept as sums so that a mean can be formed later: 10 presses in
        // 2000 ms plus 5 in 1300 ms give 3300 / 15 = 220 ms.
        q.prepare(QStringLiteral("INSERT INTO lauf_tasten(lauf, taste, anzahl, ms) VALUES(?, ?, ?, ?)"
                                 " ON CONFLICT(lauf, taste) DO UPDATE SET anzahl = anzahl + excluded.anzahl,"
                                 " ms = ms + excluded.ms"));
        for (const QVariant &x : {QVariant(lauf), QVariant(QString(t.Taste)), QVariant(t.Anzahl), QVariant(t.Ms)})
            q.addBindValue(x);
        if (!q.exec())
            return fehler();
    }
    return true;
}
