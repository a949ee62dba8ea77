// Opening the progress window on ten years of daily practice: about 11,000 runs (500,000 line
// attempts) and 3,650 days, handed over by the store. Measured: building the window, showing it
// and its first picture, offscreen. Goal for the whole opening, store included: under 200 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QTabWidget>

#include "FortschrittDlgC.h"

namespace {

// Builds the window's input in memory, without a database: three runs a day and one sum per day. A
// year counts as 365 days, so ten years give 3,650 days and 10,950 runs, both in ascending order
// of time.
struct Daten
{
    QVector<TLaufSumme> Laeufe, Tage;
    explicit Daten(int jahre)
    {
        const QDate erster(2016, 12, 16);
        quint32 seed = 4711;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int d = 0; d < jahre * 365; ++d) {
            TLaufSumme tag;
            tag.Beginn = QDateTime(erster.addDays(d), QTime(0, 0));
            for (int r = 0; r < 3; ++r) {
                TLaufSumme l;
                // The runs start within the hours of 9, 12 and 15. At most 1,499 seconds of typing
                // each keeps them from overlapping.
                l.Beginn = QDateTime(erster.addDays(d), QTime(9 + 3 * r, int(next() % 60)));
                l.Bereich = QStringLiteral("Aufbaukurs: Groß- und Kleinschreibung");
                l.Datei = QStringLiteral("Lektion %1: Wörter mit ä, ö und ü").arg(next() % 40);
                // 45 lines in each of 10,950 runs make 492,750 line attempts.
                l.Zeilen = 45;
                l.Anschlaege = 2000 + next() % 500;
                l.FalscheAnschlaege = next() % 80;
                l.TippSekunden = 1200 + next() % 300;
                l.Verwechslungen = {{QStringLiteral("r"), QStringLiteral("e"), 5},
                                    {QStringLiteral(" "), QString(), 3},
                                    {QStringLiteral("ä"), QStringLiteral("a"), 2}};
                // The day is added up from its own runs, so the two lists handed to the window
                // agree.
                tag.Anschlaege += l.Anschlaege;
                tag.FalscheAnschlaege += l.FalscheAnschlaege;
                tag.TippSekunden += l.TippSekunden;
                Laeufe << l;
            }
            Tage << tag;
        }
    }
};

void Oeffnen(benchmark::State &state, int seite)
{
    // Built on the first call and shared by both benchmarks; it stands before the loop, so its
    // cost is not timed.
    static const Daten daten(10);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(24);
    const TAnzeigeStil stil{font, QColor(255, 255, 0), QColor(0, 0, 0)};
    for (auto _ : state) {
        // A new window in each pass, since a second showing would skip the building. Its
        // destruction at the end of the pass is timed too.
        TFortschrittDlg dlg(nullptr, daten.Laeufe, daten.Tage, stil);
        // Chosen before show(), so that the first picture is already the page being measured.
        dlg.Reiter->setCurrentIndex(seite);
        dlg.show();
        QCoreApplication::processEvents();
        // Renders the whole window into a pixmap, so painting is part of the time even when no
        // screen shows it.
        benchmark::DoNotOptimize(dlg.grab());
    }
    state.counters["Laeufe"] = double(daten.Laeufe.size());
    state.counters["Tage"] = double(daten.Tage.size());
}

void BM_FortschrittTabelle(benchmark::State &state)
{
    Oeffnen(state, 0);
}
void BM_FortschrittDiagramm(benchmark::State &state)
{
    Oeffnen(state, 1);
}
BENCHMARK(BM_FortschrittTabelle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FortschrittDiagramm)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform when it is constructed. A
    // platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a full QApplication; RunBenchmarksWithQt creates only a QCoreApplication.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
