// Loading one training area: 500 training files of 200 lines each, as when the learner
// chooses an area. Goal: well under 100 ms.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "DatenC.h"
#include "KwTextFile.h"

namespace {

// Writes numbered training files into a temporary folder that is deleted with the object. Both
// benchmarks hold theirs in a static variable, so the files are written once, before the timed
// loop, even when the library calls the function again to find its pass count.
struct Area
{
    QTemporaryDir dir;
    Area(int files, int lines)
    {
        const QStringList words = {QStringLiteral("Übung"),   QStringLiteral("macht"),    QStringLiteral("den"),
                                   QStringLiteral("Meister"), QStringLiteral("straße"),   QStringLiteral("und"),
                                   QStringLiteral("Käse"),    QStringLiteral("fröhlich"), QStringLiteral("tippen")};
        // A fixed seed gives the same texts on every run, so timings can be compared.
        quint32 seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int f = 0; f < files; ++f) {
            // Titles in scrambled order so that the sorted insertion has work to do.
            QString text = QStringLiteral("%1 Lektion %2\r\n").arg(words[next() % words.size()]).arg(next() % 1000);
            // Starts at 1 because the title is the first line: 200 lines are one title and 199
            // lines of eight words.
            for (int l = 1; l < lines; ++l) {
                QString line;
                for (int w = 0; w < 8; ++w)
                    line += words[next() % words.size()] + u' ';
                text += line.trimmed() + QStringLiteral("\r\n");
            }
            // The three encodings take turns: of 500 files 167 are UTF-8, 167 ANSI and 166
            // Unicode.
            const TFileTextType kind = f % 3 == 0 ? fttUtf8 : (f % 3 == 1 ? fttAnsi : fttUnicode);
            SaveTextToFile(dir.filePath(QStringLiteral("datei%1.txt").arg(f)), text, kind);
        }
    }
};

void BM_DatenLoad(benchmark::State &state)
{
    static Area area(500, 200);
    TDaten daten;
    daten.Mp3Ordner = QStringLiteral("/mp3");
    for (auto _ : state) {
        daten.Load(area.dir.path(), QStringLiteral("*.txt *.rtf"));
        benchmark::DoNotOptimize(daten.Count());
    }
    // The same object is loaded in each pass, so this also notices entries left over from the pass
    // before.
    if (daten.Count() != 500)
        state.SkipWithError("not every file was loaded");
    state.counters["Dateien"] = daten.Count();
}
BENCHMARK(BM_DatenLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DateiLoad(benchmark::State &state)
{
    static Area area(1, 200);
    // File 0 has f % 3 == 0, so this times a UTF-8 file.
    const QString file = area.dir.filePath(QStringLiteral("datei0.txt"));
    TDatei datei;
    for (auto _ : state) {
        datei.Load(file);
        benchmark::DoNotOptimize(datei.Count());
    }
}
BENCHMARK(BM_DateiLoad)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
