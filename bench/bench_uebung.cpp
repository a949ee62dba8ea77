// Drills from the learner's errors: reading and reducing the word lists (the system's German
// list has some 350,000 full forms), making a drill from lists already read, and the menu
// command's work with the lists read each time and with the lists kept.
#include "BenchSupport.h"
#include "MeineUebungenC.h"
#include "SpracheCharTextC.h"
#include "UebungC.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString Programm = QStringLiteral(TW_BIN_DIR "/");
const QString Tasten = QStringLiteral("erß");

bool SystemlisteDa(benchmark::State &state)
{
    if (QFileInfo::exists(QStringLiteral("/usr/share/dict/ngerman")))
        return true;
    state.SkipWithError("no system word list (package wngerman)");
    return false;
}

// What every drill paid before the lists were kept: both lists read, reduced and filtered.
void BM_WortlistenLaden(benchmark::State &state)
{
    if (!SystemlisteDa(state))
        return;
    qsizetype woerter = 0;
    for (auto _ : state) {
        const QList<QStringList> listen = WortlistenLaden(Programm);
        woerter = 0;
        for (const QStringList &l : listen)
            woerter += l.size();
    }
    state.counters["Woerter"] = double(woerter);
}
BENCHMARK(BM_WortlistenLaden)->Unit(benchmark::kMillisecond);

// Making the lines of a drill from lists read once.
void BM_UebungMachen(benchmark::State &state)
{
    if (!SystemlisteDa(state))
        return;
    const QList<QStringList> listen = WortlistenLaden(Programm);
    quint32 startwert = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(UebungMachen(Tasten, listen, UebungStandardZeilen, startwert++));
}
BENCHMARK(BM_UebungMachen)->Unit(benchmark::kMillisecond);

// The menu command's own work before the lists were kept: read the lists, make the drill, write
// the file into the learner's area.
void BM_UebungAusMeinenFehlern(benchmark::State &state)
{
    if (!SystemlisteDa(state))
        return;
    const TSpracheCharText tabelle(Programm);
    QTemporaryDir app;
    for (auto _ : state) {
        const TMeineUebung u = UebungAusMeinenFehlern(Programm, app.path() + u'/', Tasten, tabelle);
        if (!u.OkS)
            state.SkipWithError(u.Satz.toStdString().c_str());
    }
}
BENCHMARK(BM_UebungAusMeinenFehlern)->Unit(benchmark::kMillisecond);

// The same command's work on the window's thread now that the lists are read once on a thread
// of their own and kept: make the drill and write it.
void BM_UebungMitGelesenenListen(benchmark::State &state)
{
    if (!SystemlisteDa(state))
        return;
    const TSpracheCharText tabelle(Programm);
    const QList<QStringList> listen = WortlistenLaden(Programm);
    QTemporaryDir app;
    for (auto _ : state) {
        const TMeineUebung u = MeineUebungSpeichern(app.path() + u'/', Tasten, listen, tabelle);
        if (!u.OkS)
            state.SkipWithError(u.Satz.toStdString().c_str());
    }
}
BENCHMARK(BM_UebungMitGelesenenListen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
