#include "KwTextFile.h"

#include "KwCodePages.h"
#include "KwMemory.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QSysInfo>
#include <cstring>

namespace {

constexpr qsizetype SampleSize = 65536;
constexpr qsizetype BlockSize = 65536;

const char16_t *ansiHigh()
{
    static const char16_t *const table = CodePageHighTable(1252);
    return table;
}

void decodeAnsiInto(char16_t *d, const unsigned char *s, qsizetype n)
{
    const char16_t *high = ansiHigh();
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII are widened eight bytes at a time (the compiler vectorises this).
        std::uint64_t w;
        if (n - i >= 8 && (std::memcpy(&w, s + i, 8), (w & 0x8080808080808080ULL) == 0)) {
            for (int k = 0; k < 8; ++k)
                d[i + k] = s[i + k];
            i += 8;
            continue;
        }
        d[i] = s[i] < 0x80 ? char16_t(s[i]) : high[s[i] - 0x80];
        ++i;
    }
}

void openForReading(QFile &f)
{
    // Unbuffered: large reads go straight into our buffers.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw ETextFileError(f.errorString());
}

// Reads from the current position to the end into dest (at most max bytes); returns the count.
qsizetype readInto(QFile &f, char *dest, qsizetype max)
{
    qsizetype done = 0;
    while (done < max) {
        const qint64 n = f.read(dest + done, max - done);
        if (n < 0)
            throw ETextFileError(f.errorString());
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// The rest of the file in one allocation of its size; a file that grew meanwhile is read on.
QByteArray readRest(QFile &f)
{
    const qsizetype expected = qMax<qint64>(0, f.size() - f.pos());
    QByteArray bytes(expected, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), expected);
    bytes.truncate(readInto(f, bytes.data(), expected));
    if (bytes.size() == expected) {
        const QByteArray more = f.readAll();
        if (f.error() != QFileDevice::NoError)
            throw ETextFileError(f.errorString());
        bytes += more;
    }
    return bytes;
}

QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    openForReading(f);
    return readRest(f);
}

// UTF-16 read straight into the string; the mark, when there is one, chooses the byte order.
QString loadUtf16(const QString &fileName)
{
    QFile f(fileName);
    openForReading(f);
    unsigned char mark[2] = {0, 0};
    const qsizetype markSize = readInto(f, reinterpret_cast<char *>(mark), 2);
    const bool bigEndian = markSize == 2 && mark[0] == 0xFE && mark[1] == 0xFF;
    const bool hasMark = bigEndian || (markSize == 2 && mark[0] == 0xFF && mark[1] == 0xFE);
    if (!hasMark && !f.seek(0))
        throw ETextFileError(f.errorString());
    QByteArray rest;
    qsizetype units = qMax<qint64>(0, f.size() - f.pos()) / 2;
    QString out(units, Qt::Uninitialized);
    AdviseHugePages(out.data(), units * 2);
    qsizetype got = readInto(f, reinterpret_cast<char *>(out.data()), units * 2);
    if (got == units * 2) {
        rest = f.readAll(); // the odd last byte, or what was appended meanwhile
        if (f.error() != QFileDevice::NoError)
            throw ETextFileError(f.errorString());
    }
    if (rest.size() >= 2) {
        const qsizetype extra = rest.size() / 2;
        out.resize(units + extra);
        std::memcpy(out.data() + units, rest.constData(), extra * 2);
        units += extra;
        got = units * 2;
    }
    out.truncate(got / 2);
    if (bigEndian != (QSysInfo::ByteOrder == QSysInfo::BigEndian)) {
        auto *d = reinterpret_cast<char16_t *>(out.data());
        for (qsizetype i = 0, n = out.size(); i < n; ++i)
            d[i] = char16_t((d[i] >> 8) | (d[i] << 8));
    }
    return out;
}

// Decodes the file from its current position block by block into one string sized for
// the whole file, so that its bytes are never held in full beside the text.
// decode(dest, bytes, n) writes at most n + 2 units and returns how many, or -1 to give up.
template <class Decode>
bool decodeBlocks(QFile &f, QString &out, Decode decode)
{
    out = QString(qMax<qint64>(0, f.size() - f.pos()) + 4, Qt::Uninitialized);
    AdviseHugePages(out.data(), out.size() * sizeof(QChar));
    QByteArray block(BlockSize, Qt::Uninitialized);
    qsizetype len = 0;
    for (;;) {
        const qsizetype n = readInto(f, block.data(), BlockSize);
        if (n == 0)
            break;
        if (len + n + 4 > out.size()) // the file grew meanwhile
            out.resize(qMax(len + n + 4, out.size() * 2));
        const qsizetype written = decode(reinterpret_cast<char16_t *>(out.data()) + len,
                                         reinterpret_cast<const unsigned char *>(block.constData()), n);
        if (written < 0)
            return false;
        len += written;
    }
    out.truncate(len);
    return true;
}

QString loadAnsi(const QString &fileName)
{
    QFile f(fileName);
    openForReading(f);
    QString out;
    decodeBlocks(f, out, [](char16_t *d, const unsigned char *s, qsizetype n) {
        decodeAnsiInto(d, s, n);
        return n;
    });
    return out;
}

// UTF-8 from the current position; strict gives up at the first invalid sequence,
// otherwise invalid bytes become replacement characters.
bool loadUtf8(QFile &f, bool strict, QString &out)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    TUtf8Checker checker;
    const bool ok = decodeBlocks(f, out, [&](char16_t *d, const unsigned char *s, qsizetype n) {
        const char *bytes = reinterpret_cast<const char *>(s);
        if (strict && !checker.Feed(bytes, n))
            return qsizetype(-1);
        const QChar *end = decoder.appendToBuffer(reinterpret_cast<QChar *>(d), QByteArrayView(bytes, n));
        return qsizetype(end - reinterpret_cast<QChar *>(d));
    });
    return ok && (!strict || checker.Finish());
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

TFileTextType FileTextType(const QString &fileName)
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

    if (HasHighByte(sample)) {
        if (!f.seek(0))
            return fttNone;
        bool sawMulti = false;
        const bool valid = IsUtf8Stream(f, sawMulti);
        if (f.error() != QFileDevice::NoError)
            return fttNone;
        if (valid && sawMulti)
            return fttUtf8;
    }
    return fttAnsi;
}

QString DecodeAnsi(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    decodeAnsiInto(reinterpret_cast<char16_t *>(out.data()),
                   reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
    return out;
}

QByteArray EncodeAnsi(const QString &text)
{
    const char16_t *high = ansiHigh();
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // 0xA0..0xFF are the same characters in Windows-1252.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            d[o++] = char(c);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k) {
            if (high[k] == c) {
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

namespace {

QString utf8OrAnsi(QByteArray bytes)
{
    if (bytes.size() > 2 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    TUtf8Checker checker;
    if (checker.Feed(bytes.constData(), bytes.size()) && checker.Finish())
        return QString::fromUtf8(bytes);
    // Every byte has a meaning in our ANSI table, so this step cannot fail.
    return DecodeAnsi(bytes);
}

} // namespace

QString LoadUtf8OrAnsi(const QString &fileName)
{
    return utf8OrAnsi(readAll(fileName));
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
    case fttUnicode:
        return loadUtf16(fileName);
    case fttRtf:
        return RtfToPlainText(readAll(fileName));
    case fttUtf8: {
        QFile f(fileName);
        openForReading(f);
        QString out;
        loadUtf8(f, false, out);
        return out;
    }
    case fttUtf8Bom: {
        QFile f(fileName);
        openForReading(f);
        char mark[3];
        QString out;
        if (readInto(f, mark, 3) == 3 && std::memcmp(mark, "\xEF\xBB\xBF", 3) == 0 && loadUtf8(f, true, out))
            return out;
        return LoadUtf8OrAnsi(fileName);
    }
    case fttAnsi:
        return loadAnsi(fileName);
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
        bytes.resize(2 + text.size() * 2);
        bytes[0] = '\xFF';
        bytes[1] = '\xFE';
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            std::memcpy(bytes.data() + 2, text.constData(), text.size() * 2);
        } else {
            for (qsizetype i = 0; i < text.size(); ++i) {
                const char16_t u = text.at(i).unicode();
                bytes[2 + 2 * i] = char(u & 0xFF);
                bytes[3 + 2 * i] = char(u >> 8);
            }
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
