// The per-key path of the training run through the fakes: a printable key in
// mUeberschreiben on a 300-character line, and Enter with a wrong line.
#include "BenchSupport.h"
#include "fake/FakeLauf.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// A line of 300 characters: words of five letters and a space.
QString Zeile300()
{
    QString s;
    while (s.size() < 300)
        s += QStringLiteral("abcde ");
    s.truncate(299);
    return s + u'z';
}

struct TUmgebung : TFakeLauf
{
    QString B = Zeile300();

    explicit TUmgebung(bool protokoll)
    {
        E.ProtokollS = protokoll;
        Ausgabe.Aufzeichnen = false;
        QDir d(Dir.path());
        d.mkpath(QStringLiteral("T/Basis"));
        d.mkpath(QStringLiteral("P"));
        Schreibe(QStringLiteral("T/b.kat"), QStringLiteral("0 Bereich\n1 Basis\n"));
        Schreibe(QStringLiteral("T/Basis/l.txt"), QStringLiteral("Titel\n") + B + u'\n' + B + u'\n');
        Kategorie.Load(Dir.filePath(QStringLiteral("T")), QStringLiteral("*.kat"));
        Kategorie.SetAktivNr(0);
        Daten.Load(Kategorie.Get(0).Path, QStringLiteral("*.txt"));
        Daten.SetAktivNr(0);
        Erzeuge(Dir.filePath(QStringLiteral("P")));
        Lauf->ProtokollSchreiben(ptNeu);
        Lauf->SetAktivNr(0);
    }
    void Schreibe(const QString &name, const QString &text)
    {
        QFile f(Dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
    void Taste(QChar c)
    {
        Lauf->MemosKeyPress(TagEingabe, c);
        if (!c.isNull())
            Memo2.Einfuegen(c);
    }
};

void BM_TasteUeberschreiben(benchmark::State &state)
{
    TUmgebung u(false);
    qsizetype i = 0;
    for (auto _ : state) {
        if (i == u.B.size()) {
            state.PauseTiming();
            u.Lauf->SetAktivNr(0);
            i = 0;
            state.ResumeTiming();
        }
        int key = Qt::Key_A;
        u.Lauf->Memo2KeyDown(key);
        u.Taste(u.B.at(i++));
    }
    benchmark::DoNotOptimize(u.Lauf->GeschriebenText().size());
}
BENCHMARK(BM_TasteUeberschreiben);

void BM_EnterFalsch(benchmark::State &state)
{
    TUmgebung u(state.range(0) != 0);
    const QString falsch = u.B.left(u.B.size() - 1) + u'x';
    for (auto _ : state) {
        // A fresh log and the wrong line typed anew, outside the measured time.
        u.Lauf->ProtokollSchreiben(ptNeu);
        u.Lauf->SetAktivNr(0);
        for (QChar c : falsch)
            u.Taste(c);
        const auto start = std::chrono::steady_clock::now();
        u.Taste(u'\r');
        const auto ende = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ende - start).count());
    }
    if (u.Lauf->Fehler() == 0)
        state.SkipWithError("the line was not wrong");
}
BENCHMARK(BM_EnterFalsch)->Arg(0)->ArgName("protokoll")->UseManualTime();
// With the log on every line event saves the file: disk time, not the key check.
BENCHMARK(BM_EnterFalsch)->Arg(1)->ArgName("protokoll")->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
