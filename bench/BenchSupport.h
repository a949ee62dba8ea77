#pragma once
// main() of the benchmarks whose code needs a Qt application object (timers, queued calls,
// the application's folder).
#include <QCoreApplication>
#include <benchmark/benchmark.h>

inline int RunBenchmarksWithQt(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
