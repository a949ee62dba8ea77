// Kind detection and reading of arbitrary file contents; each kind's text must
// agree with the bytes, and UTF-16 saved must read back unchanged.
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include "KwTextFile.h"

namespace {

// Writes the input to a scratch file, detects its kind, loads it and compares the text with the
// bytes by a rule for that kind. The text is then saved as UTF-16 to a second file and must load
// back equal.
const QString &scratch(const char *name)
{
    // The process number keeps fuzzers running in parallel out of each other's files.
    static const QString dir = QDir::tempPath() + QStringLiteral("/fuzz_textfile_%1").arg(getpid());
    static const bool made = [] {
        std::atexit([] { QDir(dir).removeRecursively(); });
        return QDir().mkpath(dir);
    }();
    static QString paths[2] = {dir + QStringLiteral("/in.txt"), dir + QStringLiteral("/out.txt")};
    (void)made;
    // Only the first letter counts: "out" gives index 1, any other name index 0.
    return paths[name[0] == 'o'];
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString &in = scratch("in");
    {
        QFile f(in);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    const TFileTextType detected = FileTextType(in);
    check(detected != fttNone);
    TFileTextType kind = fttNone;
    QString text;
    try {
        text = LoadTextFromFile(in, kind);
    } catch (const ETextFileError &) {
        std::abort(); // an existing, readable file always yields a text
    }
    check(kind == detected);
    switch (kind) {
    case fttAnsi:
        check(text == DecodeAnsi(bytes));
        break;
    case fttUtf8:
        check(text.toUtf8() == bytes);
        break;
    case fttUtf8Bom: {
        const QByteArray body = bytes.mid(3);
        // Bytes after the mark that are not valid UTF-8 cannot survive toUtf8(), so the ANSI
        // reading is accepted as well.
        check(text.toUtf8() == body || text == DecodeAnsi(body));
        break;
    }
    case fttUnicode: {
        const bool mark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
        // Two bytes make one unit and an odd last byte is dropped: 7 bytes with a mark give (7 -
        // 2) / 2 = 2.
        check(text.size() == (bytes.size() - (mark ? 2 : 0)) / 2);
        break;
    }
    case fttRtf:
        check(text.size() <= bytes.size());
        break;
    case fttNone:
        std::abort();
    }
    SaveTextToFile(scratch("out"), text, fttUnicode);
    check(LoadTextFromFile(scratch("out")) == text);
    return 0;
}
