// Asking whether a screen reader runs, as the trainer does before it speaks (the answer is kept
// 1.5 s, so a learner's session asks again every 1.5 s of speaking). Run it on a desktop, or
// with DISPLAY set: without a display the desktop setting is not read.
#include "BenchSupport.h"
#include "OrcaServices.h"

#include <benchmark/benchmark.h>

namespace {

// Each probe is new, so nothing is kept from an earlier answer.
void BM_ScreenReaderProbe(benchmark::State &state)
{
    for (auto _ : state) {
        TLinuxScreenReaderProbe probe;
        benchmark::DoNotOptimize(probe.ScreenReaderRunning());
    }
}
BENCHMARK(BM_ScreenReaderProbe)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DesktopSetting(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TLinuxScreenReaderProbe::DesktopSettingSaysSo());
}
BENCHMARK(BM_DesktopSetting)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OrcaProcessScan(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TLinuxScreenReaderProbe::OrcaProcessRuns());
}
BENCHMARK(BM_OrcaProcessScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
