/*
 * Finds out how a text file is encoded, loads it as a QString and writes text back in a chosen
 * encoding. Marks and zero bytes in the first 64 KiB decide where they can; a sample with high
 * bytes but no such sign leaves the choice between UTF-8 and ANSI to the whole file.
 * LoadTextFromFile joins that check with the decoding, then picks a loader by kind. SaveTextToFile
 * builds all bytes in memory before it writes, while ReadFileBlocks and TTextFileWriter work in
 * pieces. Loading and saving report failure by throwing ETextFileError, whereas FileTextType
 * answers fttNone.
 */
#include "KwTextFile.h"

#include "KwAtomicFile.h"
#include "KwTextFileRead.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <cstring>

namespace {

constexpr qsizetype SampleSize = 65536;
constexpr qsizetype BlockSize = 65536;

} // namespace

// The message is kept twice: as UTF-8 for what() of the base class, and as a QString in FMessage.
ETextFileError::ETextFileError(const QString &message) : std::runtime_error(message.toStdString()), FMessage(message) {}

QString FileTextTypeName(TFileTextType t)
{
    switch (t) {
    case fttNone:
        return QStringLiteral("fttNone");
    case fttAnsi:
        return QStringLiteral("fttAnsi");
    case fttUnicode:
        return QStringLiteral("fttUnicode");
    case fttRtf:
        return QStringLiteral("fttRtf");
    case fttUtf8:
        return QStringLiteral("fttUtf8");
    case fttUtf8Bom:
        return QStringLiteral("fttUtf8Bom");
    }
    // Reached only by a value outside the listed kinds; the switch has no default, so a compiler
    // can warn when a new kind is left out.
    return QStringLiteral("fttNone");
}

bool HasHighByte(const char *data, qsizetype size)
{
    qsizetype i = 0;
    // 8 bytes at a time: any high bit in the word means a high byte.
    for (; i + 8 <= size; i += 8) {
        // The bytes are copied because data need not be aligned for a 64-bit read. The mask tests
        // the top bit of each byte, so byte order does not matter.
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        if (w & 0x8080808080808080ULL)
            return true;
    }
    // The last bytes, at most seven, do not fill a word.
    for (; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return true;
    return false;
}

// FPending, FCode and FMin outlive the call, so a character may be split between two blocks. For
// C3 A4 the first byte sets FPending to 1 and FCode to 3; the second makes it 3 * 64 + 0x24 =
// 0xE4. After an invalid byte every further call returns false at once.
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
            // C0 and C1 could only encode values below 0x80, and bytes above F4 only values beyond
            // 0x10FFFF, so neither may start a character; nor may the continuation bytes 80 to BF.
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
                // FMin catches encodings longer than needed: E0 80 AF yields 0x2F, below 0x800.
                // Surrogates are no characters in UTF-8, and F4 90 80 80 would give 0x110000, past
                // the end of Unicode.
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
        // End of data and a read error both end the loop, so the caller has to ask the stream for
        // its error afterwards.
        if (n <= 0)
            break;
        if (!checker.Feed(block.constData(), n)) {
            ok = false;
            break;
        }
    }
    sawMultiByte = checker.SawMultiByte();
    // Feed does not object to a character cut off at the end of the data, so its answer alone is
    // not enough.
    return ok && checker.Finish();
}

namespace {

// Opens the file and decides its kind from the first 64 KiB where they suffice. Returns
// false when the sample holds high bytes, so that the whole file decides between UTF-8
// and ANSI; the file is then open at position 0. Failures give fttNone.
// grund, when given, gets the German reason of fttNone; maxBytes < 0 means no limit.
bool kindFromSample(const QString &fileName, QFile &f, TFileTextType &kind, QString *grund = nullptr,
                    qint64 maxBytes = -1)
{
    // Failure also returns true, since nothing is left to decide; the early exits below rely on
    // fttNone being set here.
    kind = fttNone;
    f.setFileName(fileName);
    const QString warum = OeffnenZumLesen(f, maxBytes);
    if (!warum.isEmpty()) {
        if (grund)
            *grund = warum;
        return true;
    }
    QByteArray sample(SampleSize, Qt::Uninitialized);
    try {
        sample.truncate(ReadInto(f, sample.data(), SampleSize));
    } catch (const ETextFileError &e) {
        if (grund)
            *grund = e.message();
        return true;
    }
    // The file could be read, so from here ANSI is the answer unless something below says
    // otherwise, for an empty file too.
    kind = fttAnsi;
    const qsizetype L = sample.size();
    if (L == 0)
        return true;
    const auto *s = reinterpret_cast<const unsigned char *>(sample.constData());
    // The four bytes are the characters {\rt.
    if (L >= 4 && s[0] == 0x7B && s[1] == 0x5C && s[2] == 0x72 && s[3] == 0x74)
        return kind = fttRtf, true;
    if (L >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        return kind = fttUtf8Bom, true;
    if (L >= 2 && ((s[0] == 0xFF && s[1] == 0xFE) || (s[0] == 0xFE && s[1] == 0xFF)))
        return kind = fttUnicode, true;

    // UTF-16 without a mark: in Latin text every second byte is zero, so the zeros gather at even
    // (ze) or odd (zo) offsets.
    qsizetype z = 0, ze = 0, zo = 0;
    for (qsizetype i = 0; i < L; ++i) {
        if (s[i] == 0) {
            ++z;
            ((i & 1) ? zo : ze)++;
        }
    }
    // More than 70 % of the zeros must lie on one side. With 100 bytes and 50 zeros, all at odd
    // offsets, z exceeds 10 and zo = 50 exceeds t = 35: Unicode. Split 25 to 25, neither side
    // passes 35. Below 32 bytes the count is not used.
    const qsizetype t = (z * 7) / 10;
    if (L >= 32 && z > L / 10 && (ze > t || zo > t))
        return kind = fttUnicode, true;

    if (!HasHighByte(sample))
        return true;
    // The caller goes on to read the whole file from this handle, so it must stand at the start
    // again.
    if (!f.seek(0))
        return kind = fttNone, true;
    return false;
}

} // namespace

TFileTextType FileTextTypeFromSample(const QString &fileName)
{
    QFile f;
    TFileTextType kind;
    // An undecided sample is reported as fttUtf8 without reading on; FileTextType is the one that
    // tells UTF-8 from ANSI.
    return kindFromSample(fileName, f, kind) ? kind : fttUtf8;
}

TFileTextType FileTextType(const QString &fileName)
{
    QFile f;
    TFileTextType kind;
    if (kindFromSample(fileName, f, kind))
        return kind;
    bool sawMulti = false;
    const bool valid = IsUtf8Stream(f, sawMulti);
    // IsUtf8Stream takes a read error for the end of the file, so its verdict counts only after
    // this test.
    if (f.error() != QFileDevice::NoError)
        return fttNone;
    return valid && sawMulti ? fttUtf8 : fttAnsi;
}

QString DecodeAnsi(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    DecodeAnsiInto(reinterpret_cast<char16_t *>(out.data()), reinterpret_cast<const unsigned char *>(bytes.constData()),
                   bytes.size());
    return out;
}

QByteArray EncodeAnsi(const QString &text)
{
    const char16_t *high = AnsiHighTable();
    // Each UTF-16 unit gives at most one byte, so this size always suffices.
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
        // Entry k of the table belongs to byte 0x80 + k; a character found in none of the 32
        // entries stays '?'.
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
    // Surrogate pairs make the result shorter: "a" and one emoji are three units but two bytes.
    out.truncate(o);
    return out;
}

namespace {

QString utf8OrAnsi(QByteArray bytes)
{
    // The mark goes first, so it is missing from the text whichever decoding follows. Pure ASCII
    // counts as valid UTF-8.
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
    return utf8OrAnsi(ReadWholeFile(fileName));
}

QString LoadTextFromFile(const QString &fileName)
{
    TFileTextType t;
    return LoadTextFromFile(fileName, t);
}

QString LoadTextFromFile(const QString &fileName, TFileTextType &textType)
{
    return LoadTextFromFile(fileName, textType, -1);
}

QString LoadTextFromFile(const QString &fileName, TFileTextType &textType, qint64 maxBytes)
{
    {
        // f is closed at the end of this block, before the loaders below open the file again by
        // name.
        QFile f;
        QString grund;
        if (!kindFromSample(fileName, f, textType, &grund, maxBytes)) {
            // The check of the whole file as UTF-8 and its decoding in one pass: valid
            // means fttUtf8 and this text, invalid means fttAnsi, as FileTextType decides.
            QString out;
            bool valid = false, sawMulti = false;
            try {
                valid = DecodeUtf8Rest(f, true, out, &sawMulti);
            } catch (const ETextFileError &) {
                textType = fttNone;
                throw ETextFileError(QStringLiteral("FileTextType konnte nicht ermittelt werden."));
            }
            if (valid && sawMulti) {
                textType = fttUtf8;
                return out;
            }
            // Whatever was decoded into out is dropped, and the file is read again as ANSI below.
            textType = fttAnsi;
        }
        if (textType == fttNone)
            throw ETextFileError(grund.isEmpty() ? QStringLiteral("FileTextType konnte nicht ermittelt werden.")
                                                 : grund);
    }
    switch (textType) {
    case fttNone:
        throw ETextFileError(QStringLiteral("FileTextType konnte nicht ermittelt werden."));
    case fttUnicode:
        return LoadUtf16File(fileName);
    case fttRtf:
        return RtfToPlainText(ReadWholeFile(fileName));
    case fttUtf8: {
        QFile f(fileName);
        OpenForReading(f);
        QString out;
        DecodeUtf8Rest(f, false, out);
        return out;
    }
    case fttUtf8Bom: {
        QFile f(fileName);
        OpenForReading(f);
        char mark[3];
        QString out;
        // The file is opened a second time, so the mark is checked again. Without it, or when the
        // decoding reports failure, the lenient loader takes over and invalid UTF-8 still gives
        // text.
        if (ReadInto(f, mark, 3) == 3 && std::memcmp(mark, "\xEF\xBB\xBF", 3) == 0 && DecodeUtf8Rest(f, true, out))
            return out;
        return LoadUtf8OrAnsi(fileName);
    }
    case fttAnsi:
        return LoadAnsiFile(fileName);
    }
    throw ETextFileError(QStringLiteral("FileTextType konnte nicht ermittelt werden."));
}

void SaveTextToFile(const QString &fileName, const QString &text, TFileTextType textType,
                    const std::optional<TRtfFont> &font)
{
    // The file is not touched until all bytes are ready. The font matters for fttRtf alone.
    QByteArray bytes;
    switch (textType) {
    case fttRtf:
        bytes = PlainTextToRtf(text, font);
        break;
    case fttUnicode:
        // Two bytes for the mark and two for each UTF-16 unit: "ab" takes 6 bytes.
        bytes.resize(2 + text.size() * 2);
        bytes[0] = '\xFF';
        bytes[1] = '\xFE';
        // The file is little-endian. On such a machine the string already lies in memory that way;
        // elsewhere each unit is split, low byte first.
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
    // fttAnsi and fttNone both end here; characters outside the code page become '?'.
    default:
        bytes = EncodeAnsi(text);
        break;
    }
    QString fehler;
    if (!WriteFileAtomic(fileName, bytes, &fehler))
        throw ETextFileError(fehler);
}

// The sink gets up to 1 MiB at a time and stops the reading by returning false. The buffer is
// reused, so the pointer holds only during the call. An empty file never reaches the sink, and a
// read error throws even after blocks were delivered.
void ReadFileBlocks(const QString &fileName, const std::function<bool(const char *, qsizetype)> &sink)
{
    QFile f(fileName);
    OpenForReading(f);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(block.data(), block.size());
        if (n < 0)
            throw ETextFileError(SystemFehlerText(EIO));
        if (n == 0 || !sink(block.constData(), n))
            return;
    }
}

// The calls run in order: construct, Write as often as needed, then Close. A writer that cannot
// open its file throws here, so no unopened object exists.
TTextFileWriter::TTextFileWriter(const QString &fileName) : FFile(std::make_unique<TAtomicFile>(fileName))
{
    if (!FFile->Open())
        throw ETextFileError(FFile->Fehler());
}

// Defined here because deleting through the unique_ptr needs the full type of TAtomicFile.
TTextFileWriter::~TTextFileWriter() = default;

void TTextFileWriter::Write(QByteArrayView bytes)
{
    if (!FFile->Write(bytes))
        throw ETextFileError(FFile->Fehler());
}

// Commit is called from here only, not by the writer's destructor, so a caller must Close to
// finish the file and learn of a failure.
void TTextFileWriter::Close()
{
    if (!FFile->Commit())
        throw ETextFileError(FFile->Fehler());
}
