// Reading text files of every kind and RTF documents.
//   bench_textfile [benchmark options]          Google Benchmark runs
//   bench_textfile --make KIND FILE MB           writes a generated file (ascii, utf8, utf8bom,
//                                                ansi, utf16, utf16nomark, rtf)
//   bench_textfile --read FILE                   reads FILE once as the programs do and prints
//                                                the seconds taken and the characters read
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>

#include "KwRtfRef.h"
#include "KwTextFile.h"

namespace {

// German prose with the usual share of umlauts, sharp s, quotes and the euro sign.
const char16_t *const Lines[] = {
    u"Der Fuchs läuft über die Straße und grüßt die Bäuerin am Zaun.",
    u"Heute üben wir die Grundreihe: asdf jklö, immer wieder, ganz ruhig.",
    u"„Zehn zahme Ziegen zogen zehn Zentner Zucker zum Zoo“, sagte Jörg.",
    u"Ein Kilo Äpfel kostet 2,49 € – das ist günstiger als letzte Woche.",
    u"The quick brown fox jumps over the lazy dog, 1234567890 times.",
    u"Bitte tippe jede Zeile genau ab und drücke dann die Eingabetaste.",
    u"Öffne die Tür, schließe das Fenster und setz dich an die Tastatur.",
};

// Repeats the sample lines, each followed by CRLF, until there are at least chars UTF-16 units,
// then cuts the text to exactly that length. Callers rely on the exact size: asking for 100 gives
// one whole line and part of the next. The cut can fall inside a line or between \r and \n, but
// never inside a surrogate pair, since the samples hold no character beyond the 16-bit range.
QString GeneratedText(qsizetype chars)
{
    QString text;
    // The loop can overshoot by at most one sample line and its CRLF, which is well under 128
    // units, so the text grows without a reallocation.
    text.reserve(chars + 128);
    for (int i = 0; text.size() < chars; ++i) {
        text += QString::fromUtf16(Lines[i % std::size(Lines)]);
        text += QStringLiteral("\r\n");
    }
    text.truncate(chars);
    return text;
}

// Copies the code units in memory order, two bytes each and without a byte order mark, so the
// result is little-endian only on a little-endian host. The array owns its bytes and outlives
// text.
QByteArray Utf16Le(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// A document as Word writes it: long header, formatting runs, fields, tables, pictures.
QByteArray GeneratedRtf(qsizetype bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1031{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2"
                     "{\\*\\panose 02020603050405020304}Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}"
                     "{\\f2\\fswiss\\fcharset204 Arial Cyr;}}\r\n{\\colortbl;\\red0\\green0\\blue0;\\red5\\green99"
                     "\\blue193;}{\\stylesheet{\\ql \\li0\\ri0\\sa160\\sl259\\slmult1 \\f0\\fs22 \\snext0 Normal;}"
                     "{\\*\\cs15 \\ul\\cf2 Hyperlink;}}{\\info{\\title Probe}{\\author Anna M\\'fcller}}\r\n"
                     "\\paperw11906\\paperh16838\\margl1417\\margr1417\\viewkind1\r\n";
    // Replacing each "aa" by "7f" keeps the length: 4096 characters become 2048 pairs of hex
    // digits, that is 2048 bytes of picture data.
    const QByteArray picture =
        "{\\*\\shppict{\\pict\\picw265\\pich265\\pngblip " + QByteArray(4096, 'a').replace("aa", "7f") + "}}";
    // The size is checked only before a paragraph is added, so the result ends somewhat above
    // bytes. Pass 0 meets all three conditions below, so even a small document gets a field, a
    // table row and a picture once the loop is entered.
    for (int i = 0; rtf.size() < bytes; ++i) {
        rtf += "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\sa160\\sl259\\slmult1\\widctlpar\\rtlch\\fcs1 "
               "\\af31507\\afs22 \\ltrch\\fcs0 \\f0\\fs22\\lang1031 {\\rtlch\\fcs1 \\af31507 \\ltrch"
               "\\fcs0 \\insrsid1 Der Fuchs l\\'e4uft \\'fcber die Stra\\'dfe und gr\\'fc\\'dft die "
               "B\\'e4uerin am Zaun, }{\\b\\insrsid1 heute}{\\insrsid1  kostet es 2,49 \\u8364\\'80 "
               "\\endash  \\ldblquote gut\\rdblquote  sagt {\\f2 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}.}\r\n"
               "\\par ";
        if (i % 20 == 0)
            rtf += "Mehr unter {\\field{\\*\\fldinst {HYPERLINK \"https://example.org\"}}{\\fldrslt "
                   "{\\cs15\\ul\\cf2 example.org}}}.\\par\r\n";
        if (i % 50 == 0)
            rtf += "\\trowd\\trgaph108\\cellx4423\\cellx8954\\pard\\intbl Name\\cell Wert\\cell\\row\r\n";
        if (i % 200 == 0)
            rtf += picture + "\\par\r\n";
    }
    return rtf + "}";
}

// Makes the content for one kind; bytes is a target, not an exact size. A kind that no test
// matches ends up as plain UTF-8 without an error, which is also how "utf8" itself is served.
QByteArray Generated(const QString &kind, qsizetype bytes)
{
    if (kind == u"rtf")
        return GeneratedRtf(bytes);
    // Each unit takes two bytes, so half the number of characters fills the target, and the mark
    // adds two bytes on top.
    if (kind == u"utf16")
        return "\xFF\xFE" + Utf16Le(GeneratedText(bytes / 2));
    if (kind == u"utf16nomark")
        return Utf16Le(GeneratedText(bytes / 2));
    if (kind == u"ansi")
        return EncodeAnsi(GeneratedText(bytes));
    if (kind == u"ascii") {
        QByteArray ascii = EncodeAnsi(GeneratedText(bytes));
        // Clearing the top bit puts every byte below 0x80 and keeps the length; 0xFC, for example,
        // becomes 0x7C.
        for (char &c : ascii)
            c &= 0x7F;
        return ascii;
    }
    // Every character takes at least one byte in UTF-8, so the encoded text is long enough for the
    // cut, which counts bytes and not characters. With its three-byte mark the file still stays
    // below the target.
    const QByteArray utf8 = GeneratedText(bytes).toUtf8().left(bytes - 8);
    return kind == u"utf8bom" ? "\xEF\xBB\xBF" + utf8 : utf8;
}

// One generated file per kind, made once for all benchmark runs.
QString BenchFile(const QString &kind, qsizetype bytes)
{
    // Static, so the folder and the paths handed out stay valid until the program ends, when the
    // destructor removes the files.
    static QTemporaryDir dir;
    static std::map<QString, QString> made;
    // The size is part of the key, so the same kind in two sizes gets two files.
    const QString key = kind + QString::number(bytes);
    if (auto it = made.find(key); it != made.end())
        return it->second;
    const QString path = dir.filePath(key);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(Generated(kind, bytes)) < 0)
        std::abort();
    // The file is closed, and its buffer written out, when f goes out of scope on return, before
    // the caller can read the path.
    return made[key] = path;
}

// The benchmarks pass an index into this table as their argument. A name added here needs a branch
// in Generated, or it silently measures UTF-8.
const char *const Kinds[] = {"ascii", "utf8", "utf8bom", "ansi", "utf16", "utf16nomark", "rtf"};

void BM_FileTextType(benchmark::State &state)
{
    const QString kind = QString::fromLatin1(Kinds[state.range(0)]);
    // Fetched before the timed loop, so generating and writing the 8 MiB file is not measured.
    const QString path = BenchFile(kind, 8 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(FileTextType(path));
    state.SetLabel(kind.toStdString());
    // Uses the real file size, since the generated files differ a little from 8 MiB. The rate
    // counts the whole file however much of it the call reads.
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
// DenseRange includes its upper end, hence the minus one.
BENCHMARK(BM_FileTextType)->DenseRange(0, int(std::size(Kinds)) - 1)->Unit(benchmark::kMillisecond);

// What every caller does: the kind is found out on the way.
void BM_LoadTextFromFile(benchmark::State &state)
{
    const QString kind = QString::fromLatin1(Kinds[state.range(0)]);
    const QString path = BenchFile(kind, 8 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadTextFromFile(path));
    state.SetLabel(kind.toStdString());
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_LoadTextFromFile)->DenseRange(0, int(std::size(Kinds)) - 1)->Unit(benchmark::kMillisecond);

void BM_Utf8Check(benchmark::State &state)
{
    const QByteArray bytes = GeneratedText(8 << 20).toUtf8();
    for (auto _ : state) {
        // The checker carries state from Feed to Finish, so each pass needs a fresh one. Finish
        // runs only if Feed accepted the bytes.
        TUtf8Checker checker;
        benchmark::DoNotOptimize(checker.Feed(bytes.constData(), bytes.size()) && checker.Finish());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Utf8Check)->Unit(benchmark::kMillisecond);

void BM_RtfToPlainText(benchmark::State &state)
{
    const QByteArray rtf = GeneratedRtf(state.range(0) << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfToPlainText(rtf));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfToPlainText)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_PlainTextToRtf(benchmark::State &state)
{
    const QString text = GeneratedText(4 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainTextToRtf(text));
    // Counts the UTF-16 input at two bytes per unit: 4 Mi characters are 8 MiB.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_PlainTextToRtf)->Unit(benchmark::kMillisecond);

// The size may be a fraction: "0.5" gives 524288 bytes. The content is made before the file is
// opened, and a failed open or a short write gives exit code 1.
int Make(const char *kind, const char *file, const char *mb)
{
    QFile f(QString::fromLocal8Bit(file));
    const QByteArray bytes = Generated(QString::fromLatin1(kind), qsizetype(std::atof(mb) * (1 << 20)));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return 1;
    return 0;
}

int Read(const char *file)
{
    QElapsedTimer timer;
    timer.start();
    TFileTextType kind;
    QString text;
    try {
        // This overload also reports the kind it found; kind has no value before the call
        // succeeds, so it is read only after the try block.
        text = LoadTextFromFile(QString::fromLocal8Bit(file), kind);
    } catch (const ETextFileError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Taken before anything is printed, so output does not count towards the time.
    const double secs = timer.nsecsElapsed() / 1e9;
    std::printf("%.6f %lld %s\n", secs, static_cast<long long>(text.size()),
                FileTextTypeName(kind).toLatin1().constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Both modes need their exact number of arguments; anything else is handed to Google
    // Benchmark.
    if (argc == 5 && std::strcmp(argv[1], "--make") == 0)
        return Make(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0)
        return Read(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
