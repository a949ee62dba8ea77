// The statistics: what recording adds to each key, what ending a line costs the window's
// thread, and the queries of the progress window and of tastwerk-cli statistik on a
// database of 500,000 line attempts (ten years of daily practice).
#include "BenchSupport.h"
#include "KennzahlenC.h"
#include "StatistikAbfrageC.h"
#include "StatistikSpeicherC.h"
#include "linux/SystemClock.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const QString Zeile = QStringLiteral("Der Hund bellt laut, die Katze schläft auf dem warmen Sofa.");

// The per-key recording with the real clock, as the run calls it.
void BM_TasteAufzeichnen(benchmark::State &state)
{
    TSystemClock clock;
    TZeilenMessung m;
    m.ZeileBeginnen();
    qsizetype i = 0;
    for (auto _ : state) {
        m.Taste(clock.Millisekunden(), Zeile.at(i));
        if (++i == Zeile.size()) {
            i = 0;
            m.ZeileBeginnen();
        }
    }
    benchmark::DoNotOptimize(m.TippMs());
}
BENCHMARK(BM_TasteAufzeichnen);

// The same loop without recording: reading the clock alone, for comparison.
void BM_NurUhr(benchmark::State &state)
{
    TSystemClock clock;
    qint64 summe = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(summe += clock.Millisekunden());
}
BENCHMARK(BM_NurUhr);

// Ending a line on the window's thread: the attempt is closed, added to the run's sums and
// handed to the writer thread. Arg 1: the line had a wrong Enter (the alignment runs).
void BM_ZeileBeenden(benchmark::State &state)
{
    QTemporaryDir dir;
    TStatistikSpeicher speicher(StatistikDateiname(dir.path()));
    speicher.LaufBeginnen({QDateTime::currentDateTime(), "lena", "Grundkurs", "Lektion 1"});
    TZeilenMessung m;
    TLaufSumme summe;
    const QString falsch = QString(Zeile).replace(u'e', u'r');
    qint64 t = 0;
    int zeile = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.ZeileBeginnen();
        for (QChar c : Zeile)
            m.Taste(t += 180, c);
        // Keep the writer's queue short so that its thread does not compete for the measurement.
        if (zeile % 64 == 0)
            speicher.Warten();
        state.ResumeTiming();
        if (state.range(0))
            m.FalschesEnter(falsch, Zeile, true);
        TZeilenVersuch v = m.ZeileBeenden(true, ++zeile, Zeile, QDateTime::currentDateTime());
        ZeileAddieren(summe, v);
        speicher.ZeileSpeichern(std::move(v));
    }
    speicher.Warten();
    state.counters["geschrieben"] = double(speicher.Geschrieben());
}
BENCHMARK(BM_ZeileBeenden)->Arg(0)->Arg(1)->ArgName("falsch")->Unit(benchmark::kMicrosecond);

// A database of ten years: 3650 runs of 137 lines, a few confusions and key times per run.
// Building it takes a while; TW_BENCH_STATISTIK_DB names a file to keep it in between runs.
const QString &GrosseDatenbank()
{
    static QTemporaryDir dir;
    static const QString datei = [] {
        const QString d = qEnvironmentVariableIsEmpty("TW_BENCH_STATISTIK_DB")
                              ? StatistikDateiname(dir.path())
                              : qEnvironmentVariable("TW_BENCH_STATISTIK_DB");
        if (QFileInfo::exists(d))
            return d;
        // Written in the first layout and then upgraded, which adds up the runs' sums and
        // confusions as the upgrade of a learner's old file does.
        {
            auto v1 = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_v1"));
            v1.setDatabaseName(d);
            if (!v1.open() || !TStatistikDb::SchemaVersion1Anlegen(v1))
                return QString();
            QSqlQuery(v1).exec("BEGIN");
            QRandomGenerator zufall(17);
            const QString paare = QStringLiteral("erdfjkuiolöäßsaqwyxcvbnm,.-");
            QSqlQuery lauf(v1), zeile(v1), verw(v1);
            lauf.prepare(
                "INSERT INTO laeufe(id, beginn, benutzer, bereich, datei) VALUES(?, ?, 'lena', 'Grundkurs', ?)");
            zeile.prepare("INSERT INTO zeilen(id, lauf, ende, zeile, text, anschlaege, falsche_anschlaege,"
                          " falsche_enter, tipp_ms, richtig) VALUES(?, ?, ?, ?, ?, 60, ?, ?, 15000, 1)");
            verw.prepare("INSERT INTO verwechslungen(zeile, erwartet, getippt, anzahl) VALUES(?, ?, ?, 1)");
            const QDateTime beginn(QDate(2016, 1, 1), QTime(17, 0));
            qint64 zeilenId = 0;
            for (int l = 1; l <= 3650; ++l) {
                const QString zeit = beginn.addDays(l).toString(Qt::ISODate);
                for (const QVariant &x :
                     {QVariant(l), QVariant(zeit), QVariant(QStringLiteral("Lektion %1").arg(l % 20))})
                    lauf.addBindValue(x);
                lauf.exec();
                for (int z = 1; z <= 137; ++z) { // 3650 * 137 = 500,050 line attempts
                    const int fehler = zufall.bounded(10) < 3 ? 1 : 0;
                    for (const QVariant &x : {QVariant(++zeilenId), QVariant(l), QVariant(zeit), QVariant(z),
                                              QVariant(Zeile), QVariant(fehler), QVariant(fehler)})
                        zeile.addBindValue(x);
                    zeile.exec();
                    if (fehler) {
                        verw.addBindValue(zeilenId);
                        verw.addBindValue(QString(paare.at(zufall.bounded(int(paare.size())))));
                        verw.addBindValue(QString(paare.at(zufall.bounded(int(paare.size())))));
                        verw.exec();
                    }
                }
            }
            QSqlQuery(v1).exec("COMMIT");
            v1.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_v1"));
        TStatistikDb db(d);
        if (!db.Oeffnen() || !db.Beginnen())
            return QString();
        QRandomGenerator zufall(18);
        const QString tasten = QStringLiteral("erdfjkuiolöäßsaqwyxcvbnm,.-");
        QSqlQuery taste(db.Db());
        taste.prepare("INSERT INTO lauf_tasten(lauf, taste, anzahl, ms) VALUES(?, ?, 100, ?)");
        for (int l = 1; l <= 3650; ++l)
            for (QChar c : tasten) {
                for (const QVariant &x : {QVariant(l), QVariant(QString(c)), QVariant(20000 + zufall.bounded(20000))})
                    taste.addBindValue(x);
                taste.exec();
            }
        db.Festschreiben();
        return d;
    }();
    return datei;
}

void Zaehlen(benchmark::State &state, qsizetype laeufe)
{
    if (laeufe != 3650)
        state.SkipWithError("the database does not hold the ten years");
}

// The progress window opens: all runs with their three most frequent confusions, and the days.
void BM_Fortschrittsfenster(benchmark::State &state)
{
    const QString datei = GrosseDatenbank();
    qsizetype n = 0;
    for (auto _ : state) {
        TStatistikAbfrage a(datei);
        n = a.Laeufe().size();
        benchmark::DoNotOptimize(a.Tage().size());
    }
    Zaehlen(state, n);
}
BENCHMARK(BM_Fortschrittsfenster)->Unit(benchmark::kMillisecond);

// What tastwerk-cli statistik reads: runs, days and the whole confusion table.
void BM_StatistikAbfragen(benchmark::State &state)
{
    const QString datei = GrosseDatenbank();
    qsizetype n = 0;
    for (auto _ : state) {
        TStatistikAbfrage a(datei);
        n = a.Laeufe().size();
        benchmark::DoNotOptimize(a.Tage().size());
        benchmark::DoNotOptimize(a.Verwechslungen().size());
    }
    Zaehlen(state, n);
}
BENCHMARK(BM_StatistikAbfragen)->Unit(benchmark::kMillisecond);

// The whole command as a teacher runs it, process start and output included.
void BM_StatistikProgramm(benchmark::State &state)
{
    const QString datei = GrosseDatenbank();
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tastwerk-cli");
    for (auto _ : state) {
        QProcess p;
        p.start(cli, {QStringLiteral("statistik"), QStringLiteral("--datenbank"), datei, QStringLiteral("--json")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("tastwerk-cli statistik failed");
            break;
        }
        benchmark::DoNotOptimize(p.readAllStandardOutput().size());
    }
}
BENCHMARK(BM_StatistikProgramm)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
