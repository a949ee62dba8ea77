// Loading the trainer's settings (24 values) from a key file of a given size, against a
// single parse of the same file: with the parsed file kept, a load costs about one parse.
// Files above the size limit are not read at all.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "LinuxRegistry.h"
#include "RegistryData.h"

#include <QDir>
#include <QFile>

namespace {

const QString Key = QStringLiteral("Software\\Tastwerk");

QByteArray KeyFile(qint64 size)
{
    QByteArray text = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tastwerk]\r\n";
    for (int i = 0; i < 24; ++i)
        text += "\"V" + QByteArray::number(i) + "\"=dword:0000000" + QByteArray::number(i % 10) + "\r\n";
    for (int i = 0; text.size() < size; ++i)
        text += "\"Fremd" + QByteArray::number(i) + "\"=\"x\"\r\n";
    return text;
}

QString Prepare(QTemporaryDir &dir, qint64 size)
{
    const QString root = dir.filePath(QStringLiteral("Tastwerk"));
    QDir().mkpath(root + QStringLiteral("/Software"));
    QFile f(root + QStringLiteral("/Software/Tastwerk.reg"));
    f.open(QIODevice::WriteOnly);
    f.write(KeyFile(size));
    return root;
}

void BM_LoadSettings(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = Prepare(dir, state.range(0));
    for (auto _ : state) {
        TLinuxRegistry reg(root); // a fresh start: nothing parsed yet
        auto key = reg.OpenKey(Key, true);
        for (int i = 0; i < 24; ++i)
            benchmark::DoNotOptimize(key->ReadDWord(QStringLiteral("V%1").arg(i)));
    }
}
BENCHMARK(BM_LoadSettings)->Arg(2 << 10)->Arg(250 << 10)->Arg(5 << 20)->Unit(benchmark::kMillisecond);

void BM_ParseOnce(benchmark::State &state)
{
    const QByteArray text = KeyFile(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(TRegKeyData::Parse(text));
}
BENCHMARK(BM_ParseOnce)->Arg(2 << 10)->Arg(250 << 10)->Arg(5 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
