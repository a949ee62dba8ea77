// Split + GetSprichSlStr with the shipped table: one training line, and whole texts of 1 and 4 MB
// (the time must grow linearly with the text).
#include "../tests/support/ShippedTable.h"
#include "VorlageC.h"

#include <benchmark/benchmark.h>

namespace {

// Lines of the kinds a training file holds: prose, quotes, numbers, abbreviations, dashes.
const QString Zeilen[] = {
    QStringLiteral("„Komm her!“, rief sie – und lachte. Der Hund läuft schnell über die Straße."),
    QStringLiteral("Am 3. Mai 2024 kostet es 12,50 € (inkl. 19 % MwSt.); Agent 007 misst -5 °C."),
    QStringLiteral("Haus- und Gartentür: E-Mail an info@beispiel.de schicken! Wer? Wie? Was?"),
    QStringLiteral("\"Das\", sagte er, \"ist alles.\" Bitte tippe: asdf jklö ASDF JKLÖ iPhone Café."),
};

QString Text(qsizetype laenge, const QString &trenner)
{
    QString s;
    s.reserve(laenge + 200);
    for (std::size_t i = 0; s.size() < laenge; ++i) {
        s += Zeilen[i % std::size(Zeilen)];
        s += trenner;
    }
    s.truncate(laenge);
    return s;
}

TVorlage &Vorlage()
{
    static TVorlage v(GelieferteTabelle());
    return v;
}

void BM_Zeile300(benchmark::State &state)
{
    TVorlage &v = Vorlage();
    const QString zeile = Text(300, QStringLiteral(" "));
    for (auto _ : state) {
        v.Split(zeile);
        benchmark::DoNotOptimize(v.GetSprichSlStr());
    }
    state.SetItemsProcessed(state.iterations() * zeile.size());
}
BENCHMARK(BM_Zeile300)->Unit(benchmark::kMicrosecond);

void BM_Text(benchmark::State &state)
{
    TVorlage &v = Vorlage();
    const QString text = Text(state.range(0), QStringLiteral("\r\n"));
    for (auto _ : state) {
        v.Split(text);
        benchmark::DoNotOptimize(v.GetSprichSlStr());
    }
    state.SetItemsProcessed(state.iterations() * text.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Text)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One 1 MB line without any line break, and without any space: the worst shapes for the analysis.
void BM_LangeZeile(benchmark::State &state)
{
    TVorlage &v = Vorlage();
    QString text = Text(1 << 20, QStringLiteral(" "));
    if (state.range(0) == 1)
        text.replace(u' ', u'_');
    for (auto _ : state) {
        v.Split(text);
        benchmark::DoNotOptimize(v.GetSprichSlStr());
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_LangeZeile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
