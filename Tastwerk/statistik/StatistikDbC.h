#pragma once
// The statistics database: one SQLite file in the learner's data folder beside the
// remembered positions. One connection, used by one thread only.
//
// Tables: laeufe (one row per run, with the run's sums and most frequent confusions kept
// current so the progress window and the tool need not add up every line), zeilen (one row
// per line attempt), verwechslungen (per line), lauf_verwechslungen and lauf_tasten (per
// run), verwechslungen_gesamt (over all runs).
#include "ZeilenMessungC.h"

#include <QSqlDatabase>
#include <QSqlError>

constexpr int StatistikVersion = 2;
// How many of a run's most frequent confusions its row keeps ready.
constexpr int HaeufigsteAnzahl = 3;

// The file name in a data folder.
QString StatistikDateiname(const QString &datenOrdner);

// The header of a run as the log knows it.
struct TLaufKopf
{
    QDateTime Beginn;
    QString Benutzer;
    QString Bereich;
    QString Datei;
};

class TStatistikDb
{
public:
    explicit TStatistikDb(const QString &datei);
    ~TStatistikDb();
    TStatistikDb(const TStatistikDb &) = delete;
    TStatistikDb &operator=(const TStatistikDb &) = delete;

    // Opens for writing (creating the folder and file), in WAL mode, and brings the schema
    // to StatistikVersion.
    bool Oeffnen();
    bool Offen() const { return FDb.isOpen(); }
    void Schliessen();
    QSqlError Fehler() const { return FFehler; }
    QSqlDatabase &Db() { return FDb; }

    bool Beginnen();
    bool Festschreiben();
    void Zuruecknehmen();

    // The run's id, -1 on failure. Quelle marks an imported run; a second run with the same
    // Quelle is not added (0 is returned).
    qint64 LaufAnlegen(const TLaufKopf &kopf, const QString &quelle = {});
    bool ZeileSchreiben(qint64 lauf, const TZeilenVersuch &versuch);

    // The layout of version 1, kept so that an upgrade can be tested from it.
    static bool SchemaVersion1Anlegen(QSqlDatabase &db);
    // Brings a database of version 0 (empty) or 1 to StatistikVersion in one transaction.
    static bool SchemaAktualisieren(QSqlDatabase &db, QSqlError &fehler);

private:
    bool Ausfuehren(const QString &sql);

    QString FDatei;
    QString FName;
    QSqlDatabase FDb;
    QSqlError FFehler;
};

// The SQLite result code of an error (busy, locked, not a database ...), 0 if none.
int SqliteCode(const QSqlError &fehler);
