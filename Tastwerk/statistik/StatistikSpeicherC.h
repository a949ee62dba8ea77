#pragma once
// Writes the line attempts of the training runs into the statistics database on a thread
// of its own, so that ending a line only hands a record over. Each line is committed on
// its own: a crash or kill loses at most the line being typed.
//
// A database that cannot be written (locked by another program, damaged, on a read-only
// disk) never stops the training: the lines wait in memory and are tried again with the
// next one, and Meldung is told once, in German, what is wrong.
#include "StatistikDbC.h"

#include <QPointer>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class QObject;

class TStatistikSpeicher
{
public:
    using TMeldung = std::function<void(const QString &text)>;

    // With a Kontext the message is delivered through its event loop (queued), else on
    // the writer thread.
    explicit TStatistikSpeicher(const QString &datei, TMeldung meldung = {}, QObject *kontext = nullptr);
    // Writes what is still waiting (trying once more) and closes.
    ~TStatistikSpeicher();
    TStatistikSpeicher(const TStatistikSpeicher &) = delete;
    TStatistikSpeicher &operator=(const TStatistikSpeicher &) = delete;

    // The lines that follow belong to this run; the run gets its row with its first line.
    void LaufBeginnen(const TLaufKopf &kopf);
    void ZeileSpeichern(TZeilenVersuch versuch);

    // Waits until everything handed over is written; false when writing failed or the
    // time ran out.
    bool Warten(int ms = 30000);
    // Lines written so far.
    qint64 Geschrieben() const;
    const QString &Datei() const { return FDatei; }

    // The sentence the learner is told when writing fails, by SQLite result code.
    static QString Meldungstext(int sqliteCode);

    // Lines kept in memory while the database cannot be written; older ones are dropped.
    static constexpr int MaxWartend = 10000;

private:
    struct TAuftrag
    {
        bool Lauf = false;
        TLaufKopf Kopf;
        TZeilenVersuch Zeile;
    };

    void Schreiber();
    bool Abarbeiten(TStatistikDb &db, std::unique_lock<std::mutex> &sperre);
    void Melden(const QSqlError &fehler);

    QString FDatei;
    TMeldung FMeldung;
    QPointer<QObject> FKontext;
    bool FGemeldet = false;

    mutable std::mutex FMutex;
    std::condition_variable FNeu;
    std::condition_variable FLeer;
    std::deque<TAuftrag> FAuftraege;
    bool FBeschaeftigt = false;
    bool FFehlgeschlagen = false;
    bool FEnde = false;
    qint64 FGeschrieben = 0;

    // Only the writer thread touches these.
    TLaufKopf FLaufKopf;
    bool FLaufOffen = false; // a run was begun, its row may not exist yet
    qint64 FLaufId = -1;

    std::thread FThread;
};
