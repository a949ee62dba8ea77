#include "KwTextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstring>

namespace {

constexpr qsizetype SampleSize = 65536;
constexpr qsizetype BlockSize = 65536;

// Windows-1252 0x80..0x9F; the five unassigned bytes map to the C1 controls as Windows does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw ETextFileError(f.errorString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ETextFileError(f.errorString());
    return bytes;
}

} // namespace

ETextFileError::ETextFileError(const QString &message)
    : std::runtime_error(message.toStdString()), FMessage(message)
{
}

QString FileTextTypeName(TFileTextType t)
{
    switch (t) {
    case fttNone: return QStringLiteral("fttNone");
    case fttAnsi: return QStringLiteral("fttAnsi");
    case fttUnicode: return QStringLiteral("fttUnicode");
    case fttRtf: return QStringLiteral("fttRtf");
    case fttUtf8: return QStringLiteral("fttUtf8");
    case fttUtf8Bom: return QStringLiteral("fttUtf8Bom");
    }
    return QStringLiteral("fttNone");
}

bool HasHighByte(const char *data, qsizetype size)
{
    qsizetype i = 0;
    // 8 bytes at a time: any high bit in the word means a high byte.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        if (w & 0x8080808080808080ULL)
            return true;
    }
    for (; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return true;
    return false;
}

bool TUtf8Checker::Feed(const char *data, qsizetype size)
{
    if (!FValid)
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    while (p < end) {
        if (FPending == 0) {
            // Skip ASCII runs a word at a time.
            while (end - p >= 8) {
                std::uint64_t w;
                std::memcpy(&w, p, 8);
                if (w & 0x8080808080808080ULL)
                    break;
                p += 8;
            }
            if (p == end)
                break;
            const unsigned char b = *p++;
            if (b < 0x80)
                continue;
            FSawMultiByte = true;
            if (b >= 0xC2 && b <= 0xDF) {
                FPending = 1, FCode = b & 0x1F, FMin = 0x80;
            } else if (b >= 0xE0 && b <= 0xEF) {
                FPending = 2, FCode = b & 0x0F, FMin = 0x800;
            } else if (b >= 0xF0 && b <= 0xF4) {
                FPending = 3, FCode = b & 0x07, FMin = 0x10000;
            } else {
                return FValid = false;
            }
        } else {
            const unsigned char b = *p++;
            if (b < 0x80 || b > 0xBF)
                return FValid = false;
            FCode = (FCode << 6) | (b & 0x3F);
            if (--FPending == 0) {
                if (FCode < FMin || (FCode >= 0xD800 && FCode <= 0xDFFF) || FCode > 0x10FFFF)
                    return FValid = false;
            }
        }
    }
    return true;
}

bool IsUtf8Stream(QIODevice &stream, bool &sawMultiByte)
{
    TUtf8Checker checker;
    QByteArray block(BlockSize, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const qint64 n = stream.read(block.data(), BlockSize);
        if (n <= 0)
            break;
        if (!checker.Feed(block.constData(), n)) {
            ok = false;
            break;
        }
    }
    sawMultiByte = checker.SawMultiByte();
    return ok && checker.Finish();
}

TFileTextType FileTextTypeFromSample(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return fttNone;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return fttNone;
    const QByteArray sample = f.read(SampleSize);
    if (f.error() != QFileDevice::NoError)
        return fttNone;
    const qsizetype L = sample.size();
    if (L == 0)
        return fttAnsi;
    const auto *s = reinterpret_cast<const unsigned char *>(sample.constData());
    if (L >= 4 && s[0] == 0x7B && s[1] == 0x5C && s[2] == 0x72 && s[3] == 0x74)
        return fttRtf;
    if (L >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        return fttUtf8Bom;
    if (L >= 2 && ((s[0] == 0xFF && s[1] == 0xFE) || (s[0] == 0xFE && s[1] == 0xFF)))
        return fttUnicode;

    qsizetype z = 0, ze = 0, zo = 0;
    for (qsizetype i = 0; i < L; ++i) {
        if (s[i] == 0) {
            ++z;
            ((i & 1) ? zo : ze)++;
        }
    }
    const qsizetype t = (z * 7) / 10;
    if (L >= 32 && z > L / 10 && (ze > t || zo > t))
        return fttUnicode;

    return HasHighByte(sample) ? fttUtf8 : fttAnsi;
}

TFileTextType FileTextType(const QString &fileName)
{
    const TFileTextType t = FileTextTypeFromSample(fileName);
    if (t != fttUtf8)
        return t;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return fttNone;
    bool sawMulti = false;
    const bool valid = IsUtf8Stream(f, sawMulti);
    if (f.error() != QFileDevice::NoError)
        return fttNone;
    return valid && sawMulti ? fttUtf8 : fttAnsi;
}

QString DecodeAnsi(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    auto *d = reinterpret_cast<char16_t *>(out.data());
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        d[i] = (b >= 0x80 && b < 0xA0) ? Cp1252High[b - 0x80] : char16_t(b);
    }
    return out;
}

QByteArray EncodeAnsi(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            d[o++] = char(c);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k) {
            if (Cp1252High[k] == c) {
                mapped = char(0x80 + k);
                break;
            }
        }
        // A surrogate pair is one character the code page lacks: one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            ++i;
        d[o++] = mapped;
    }
    out.truncate(o);
    return out;
}

QString LoadUtf8OrAnsi(const QString &fileName)
{
    QByteArray bytes = readAll(fileName);
    if (bytes.size() > 2 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    TUtf8Checker checker;
    if (checker.Feed(bytes.constData(), bytes.size()) && checker.Finish())
        return QString::fromUtf8(bytes);
    // Every byte has a meaning in our ANSI table, so this step cannot fail.
    return DecodeAnsi(bytes);
}

QString LoadTextFromFile(const QString &fileName)
{
    TFileTextType t;
    return LoadTextFromFile(fileName, t);
}

QString LoadTextFromFile(const QString &fileName, TFileTextType &textType)
{
    textType = FileTextType(fileName);
    switch (textType) {
    case fttNone:
        throw ETextFileError(QStringLiteral("FileTextType konnte nicht ermittelt werden."));
    case fttUnicode: {
        const QByteArray bytes = readAll(fileName);
        const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
        const bool bigEndian = bytes.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF;
        const bool bom = bigEndian || (bytes.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE);
        const qsizetype start = bom ? 2 : 0;
        const qsizetype units = (bytes.size() - start) / 2;
        QString out(units, Qt::Uninitialized);
        if (bigEndian) {
            auto *d = reinterpret_cast<char16_t *>(out.data());
            for (qsizetype i = 0; i < units; ++i)
                d[i] = char16_t((b[start + 2 * i] << 8) | b[start + 2 * i + 1]);
        } else if (units > 0) {
            std::memcpy(out.data(), bytes.constData() + start, units * 2);
        }
        return out;
    }
    case fttRtf:
        return RtfToPlainText(readAll(fileName));
    case fttUtf8:
        return QString::fromUtf8(readAll(fileName));
    case fttUtf8Bom: {
        const QByteArray bytes = readAll(fileName);
        TUtf8Checker checker;
        const char *body = bytes.constData() + 3;
        const qsizetype bodySize = bytes.size() - 3;
        if (checker.Feed(body, bodySize) && checker.Finish())
            return QString::fromUtf8(body, bodySize);
        return LoadUtf8OrAnsi(fileName);
    }
    case fttAnsi:
        return DecodeAnsi(readAll(fileName));
    }
    throw ETextFileError(QStringLiteral("FileTextType konnte nicht ermittelt werden."));
}

void SaveTextToFile(const QString &fileName, const QString &text, TFileTextType textType,
                    const std::optional<TRtfFont> &font)
{
    QByteArray bytes;
    switch (textType) {
    case fttRtf:
        bytes = PlainTextToRtf(text, font);
        break;
    case fttUnicode:
        bytes.reserve(2 + text.size() * 2);
        bytes.append("\xFF\xFE", 2);
        // UTF-16 little-endian: QString's own units on a little-endian machine.
        for (QChar c : text) {
            const char16_t u = c.unicode();
            bytes.append(char(u & 0xFF));
            bytes.append(char(u >> 8));
        }
        break;
    case fttUtf8:
        bytes = text.toUtf8();
        break;
    case fttUtf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    default:
        bytes = EncodeAnsi(text);
        break;
    }
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ETextFileError(f.errorString());
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw ETextFileError(f.errorString());
}

void ReadFileBlocks(const QString &fileName, const std::function<bool(const char *, qsizetype)> &sink)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw ETextFileError(f.errorString());
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(block.data(), block.size());
        if (n < 0)
            throw ETextFileError(f.errorString());
        if (n == 0 || !sink(block.constData(), n))
            return;
    }
}

TTextFileWriter::TTextFileWriter(const QString &fileName)
    : FFile(std::make_unique<QFile>(fileName))
{
    if (!FFile->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ETextFileError(FFile->errorString());
}

TTextFileWriter::~TTextFileWriter() = default;

void TTextFileWriter::Write(QByteArrayView bytes)
{
    if (FFile->write(bytes.data(), bytes.size()) != bytes.size())
        throw ETextFileError(FFile->errorString());
}

void TTextFileWriter::Close()
{
    if (!FFile->flush())
        throw ETextFileError(FFile->errorString());
    FFile->close();
}
