#pragma once
// Reading the statistics database: for the progress window, the completion dialog, the
// drill maker and tastwerk-cli. Opens read-only, so a database copied from another
// machine can be read as it is (without its -wal and -shm files, on a read-only medium).
#include "StatistikDbC.h"

#include <QTemporaryDir>

class QSqlQuery;
#include <memory>

struct TStatistikFilter
{
    QDate Seit;    // runs that began on or after this day; null: all
    QString Datei; // title of the training file; empty: all
};

// A key with a figure: how often it was confused, or its mean time in milliseconds.
struct TTastenWert
{
    QString Taste;
    double Wert = 0;
};

class TStatistikAbfrage
{
public:
    explicit TStatistikAbfrage(const QString &datei);
    ~TStatistikAbfrage();
    TStatistikAbfrage(const TStatistikAbfrage &) = delete;
    TStatistikAbfrage &operator=(const TStatistikAbfrage &) = delete;

    bool Offen() const { return FDb && FDb->isOpen(); }
    // Why it could not be opened or read, in German.
    const QString &Fehler() const { return FFehler; }

    // Runs, oldest first, each with its most frequent confusions (at most verwechslungen).
    QVector<TLaufSumme> Laeufe(const TStatistikFilter &filter = {}, int verwechslungen = 3);
    // One sum per day, oldest first (Beginn at midnight; Bereich and Datei empty).
    QVector<TLaufSumme> Tage(const TStatistikFilter &filter = {});
    // All confusions in the runs, most frequent first (anzahl 0: all).
    QVector<TVerwechslung> Verwechslungen(const TStatistikFilter &filter = {}, int anzahl = 0);
    // The keys expected most often where something else was typed or nothing, most first.
    QVector<TTastenWert> MeistVerwechselteTasten(int anzahl, const TStatistikFilter &filter = {});
    // Printable keys (letters, digits, punctuation, not the space) with the longest mean time
    // to find them, among keys typed at least minAnzahl times; slowest first.
    QVector<TTastenWert> LangsamsteTasten(int anzahl, int minAnzahl = 10, const TStatistikFilter &filter = {});
    // The keys a drill should practise: the most confused first, then the slowest, each once.
    QString UebungsTasten(int anzahl);

private:
    QString Bedingung(const TStatistikFilter &filter, QVariantList &werte) const;
    bool Lesen(QSqlQuery &q);

    QString FName;
    std::unique_ptr<QSqlDatabase> FDb;
    std::unique_ptr<QTemporaryDir> FKopie; // an older database is upgraded in a copy
    QString FFehler;
};
