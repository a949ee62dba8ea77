#include "StatistikSpeicherC.h"

#include <QObject>

namespace {

// Time before a failed write is tried again when no new line arrives.
constexpr auto Wiederholen = std::chrono::seconds(5);

} // namespace

TStatistikSpeicher::TStatistikSpeicher(const QString &datei, TMeldung meldung, QObject *kontext)
    : FDatei(datei), FMeldung(std::move(meldung)), FKontext(kontext)
{
    FThread = std::thread([this] { Schreiber(); });
}

TStatistikSpeicher::~TStatistikSpeicher()
{
    {
        std::lock_guard sperre(FMutex);
        FEnde = true;
    }
    FNeu.notify_all();
    FThread.join();
}

void TStatistikSpeicher::LaufBeginnen(const TLaufKopf &kopf)
{
    {
        std::lock_guard sperre(FMutex);
        FAuftraege.push_back({true, kopf, {}});
        FFehlgeschlagen = false; // tried again with this one
    }
    FNeu.notify_one();
}

void TStatistikSpeicher::ZeileSpeichern(TZeilenVersuch versuch)
{
    {
        std::lock_guard sperre(FMutex);
        FAuftraege.push_back({false, {}, std::move(versuch)});
        FFehlgeschlagen = false; // tried again with this one
        qsizetype zeilen = 0;
        for (const TAuftrag &a : FAuftraege)
            zeilen += a.Lauf ? 0 : 1;
        // Dropping the oldest lines keeps a long session on a broken disk from eating memory.
        while (zeilen > MaxWartend) {
            // The front may be in the writer's hands right now.
            auto it = std::find_if(FAuftraege.begin() + (FBeschaeftigt ? 1 : 0), FAuftraege.end(),
                                   [](const TAuftrag &a) { return !a.Lauf; });
            FAuftraege.erase(it);
            --zeilen;
        }
    }
    FNeu.notify_one();
}

bool TStatistikSpeicher::Warten(int ms)
{
    std::unique_lock sperre(FMutex);
    FLeer.wait_for(sperre, std::chrono::milliseconds(ms),
                   [this] { return (FAuftraege.empty() && !FBeschaeftigt) || FFehlgeschlagen; });
    return FAuftraege.empty() && !FBeschaeftigt && !FFehlgeschlagen;
}

qint64 TStatistikSpeicher::Geschrieben() const
{
    std::lock_guard sperre(FMutex);
    return FGeschrieben;
}

QString TStatistikSpeicher::Meldungstext(int sqliteCode)
{
    QString grund;
    switch (sqliteCode) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        grund = QStringLiteral("Ein anderes Programm benutzt die Statistik-Datei gerade.");
        break;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        grund = QStringLiteral("Die Statistik-Datei ist beschädigt.");
        break;
    case 13: // SQLITE_FULL
        grund = QStringLiteral("Der Datenträger ist voll.");
        break;
    default: // read-only, no permission, cannot open
        grund = QStringLiteral(
            "Die Statistik-Datei kann nicht geschrieben werden; vielleicht ist der Ordner schreibgeschützt.");
        break;
    }
    return QStringLiteral("Deine Statistik kann nicht gespeichert werden. %1 Dein Training und das Protokoll gehen "
                          "ganz normal weiter.")
        .arg(grund);
}

void TStatistikSpeicher::Melden(const QSqlError &fehler)
{
    if (FGemeldet || !FMeldung)
        return;
    FGemeldet = true;
    const QString text = Meldungstext(SqliteCode(fehler));
    if (FKontext)
        QMetaObject::invokeMethod(
            FKontext.data(), [meldung = FMeldung, text] { meldung(text); }, Qt::QueuedConnection);
    else
        FMeldung(text);
}

void TStatistikSpeicher::Schreiber()
{
    TStatistikDb db(FDatei);
    std::unique_lock sperre(FMutex);
    for (;;) {
        if (FEnde && (FAuftraege.empty() || FFehlgeschlagen))
            break;
        if (FAuftraege.empty() || FFehlgeschlagen) {
            // After a failure, retry when a new line arrives or after a while.
            const std::size_t vorher = FAuftraege.size();
            FNeu.wait_for(sperre, Wiederholen, [&] { return FEnde || FAuftraege.size() != vorher; });
            if (FEnde && FAuftraege.empty())
                break;
            if (FAuftraege.empty())
                continue;
        }
        FFehlgeschlagen = !Abarbeiten(db, sperre);
        FLeer.notify_all();
        if (FEnde && FFehlgeschlagen)
            break; // tried once more on the way out
    }
    FLeer.notify_all();
}

// Writes the waiting jobs in order, one transaction per line; stops at the first failure
// and leaves that job waiting. Called and returning with the lock held.
bool TStatistikSpeicher::Abarbeiten(TStatistikDb &db, std::unique_lock<std::mutex> &sperre)
{
    while (!FAuftraege.empty()) {
        TAuftrag auftrag = FAuftraege.front();
        FBeschaeftigt = true;
        sperre.unlock();
        bool ok = true;
        QSqlError fehler;
        if (auftrag.Lauf) {
            FLaufKopf = auftrag.Kopf;
            FLaufOffen = true;
            FLaufId = -1;
        } else if (!FLaufOffen) {
            // A line without a run cannot be placed; it is dropped.
        } else if (!db.Offen() && !db.Oeffnen()) {
            ok = false;
            fehler = db.Fehler();
        } else if (!db.Beginnen()) {
            ok = false;
            fehler = db.Fehler();
        } else {
            qint64 lauf = FLaufId;
            if (lauf < 0)
                lauf = db.LaufAnlegen(FLaufKopf);
            ok = lauf > 0 && db.ZeileSchreiben(lauf, auftrag.Zeile) && db.Festschreiben();
            if (ok) {
                FLaufId = lauf;
            } else {
                fehler = db.Fehler();
                db.Zuruecknehmen();
            }
        }
        // A damaged or vanished file is opened afresh on the next try.
        if (!ok && db.Offen() && SqliteCode(fehler) != 5 && SqliteCode(fehler) != 6)
            db.Schliessen();
        if (!ok)
            Melden(fehler);
        sperre.lock();
        FBeschaeftigt = false;
        if (!ok)
            return false;
        FAuftraege.pop_front();
        if (!auftrag.Lauf && FLaufOffen)
            ++FGeschrieben;
    }
    return true;
}
