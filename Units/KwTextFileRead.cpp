#include "KwTextFileRead.h"

#include "KwAtomicFile.h"
#include "KwCodePages.h"
#include "KwMemory.h"
#include "KwTextFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype BlockSize = 65536;

} // namespace

const char16_t *AnsiHighTable()
{
    static const char16_t *const table = CodePageHighTable(1252);
    return table;
}

void DecodeAnsiInto(char16_t *d, const unsigned char *s, qsizetype n)
{
    const char16_t *high = AnsiHighTable();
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

QString GroesseText(qint64 bytes)
{
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 KB").arg(qMax<qint64>(1, bytes / 1024));
}

namespace {

QString LeseGrund(int errnum)
{
    switch (errnum) {
    case ENOENT:
        return QStringLiteral("Die Datei gibt es nicht.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Dir fehlt die Berechtigung, die Datei zu lesen.");
    default:
        return SystemFehlerText(errnum);
    }
}

QString ArtGrund(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("Das ist ein Ordner, keine Datei.");
    return QStringLiteral("Das ist keine gewöhnliche Datei, sondern eine Pipe, ein Gerät oder ein Socket.");
}

} // namespace

QString OeffnenZumLesen(QFile &f, qint64 maxBytes)
{
    const QByteArray path = QFile::encodeName(f.fileName());
    if (path.isEmpty())
        return LeseGrund(ENOENT);
    // Only regular files: a FIFO or a device would block or never end. The type is checked
    // before opening and again on the open descriptor, which cannot block (O_NONBLOCK).
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return LeseGrund(errno);
    if (!S_ISREG(st.st_mode))
        return ArtGrund(st.st_mode);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return LeseGrund(errno);
    QString grund;
    if (::fstat(fd, &st) != 0)
        grund = LeseGrund(errno);
    else if (!S_ISREG(st.st_mode))
        grund = ArtGrund(st.st_mode);
    else if (maxBytes >= 0 && st.st_size > maxBytes)
        grund = QStringLiteral("Die Datei ist zu groß (höchstens %1).").arg(GroesseText(maxBytes));
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        grund = LeseGrund(errno);
    // Unbuffered: large reads go straight into our buffers.
    else if (!f.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        grund = LeseGrund(EIO);
    else
        return {};
    ::close(fd);
    return grund;
}

void OpenForReading(QFile &f)
{
    const QString grund = OeffnenZumLesen(f);
    if (!grund.isEmpty())
        throw ETextFileError(grund);
}

// Reads from the current position to the end into dest (at most max bytes); returns the count.
qsizetype ReadInto(QFile &f, char *dest, qsizetype max)
{
    qsizetype done = 0;
    while (done < max) {
        const qint64 n = f.read(dest + done, max - done);
        if (n < 0)
            throw ETextFileError(SystemFehlerText(EIO));
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// The rest of the file in one allocation of its size; a file that grew meanwhile is read on.
QByteArray ReadRest(QFile &f)
{
    const qsizetype expected = qMax<qint64>(0, f.size() - f.pos());
    QByteArray bytes(expected, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), expected);
    bytes.truncate(ReadInto(f, bytes.data(), expected));
    if (bytes.size() == expected) {
        const QByteArray more = f.readAll();
        if (f.error() != QFileDevice::NoError)
            throw ETextFileError(SystemFehlerText(EIO));
        bytes += more;
    }
    return bytes;
}

QByteArray ReadWholeFile(const QString &fileName)
{
    QFile f(fileName);
    OpenForReading(f);
    return ReadRest(f);
}

// UTF-16 read straight into the string; the mark, when there is one, chooses the byte order.
QString LoadUtf16File(const QString &fileName)
{
    QFile f(fileName);
    OpenForReading(f);
    unsigned char mark[2] = {0, 0};
    const qsizetype markSize = ReadInto(f, reinterpret_cast<char *>(mark), 2);
    const bool bigEndian = markSize == 2 && mark[0] == 0xFE && mark[1] == 0xFF;
    const bool hasMark = bigEndian || (markSize == 2 && mark[0] == 0xFF && mark[1] == 0xFE);
    if (!hasMark && !f.seek(0))
        throw ETextFileError(SystemFehlerText(EIO));
    QByteArray rest;
    qsizetype units = qMax<qint64>(0, f.size() - f.pos()) / 2;
    QString out(units, Qt::Uninitialized);
    AdviseHugePages(out.data(), units * 2);
    qsizetype got = ReadInto(f, reinterpret_cast<char *>(out.data()), units * 2);
    if (got == units * 2) {
        rest = f.readAll(); // the odd last byte, or what was appended meanwhile
        if (f.error() != QFileDevice::NoError)
            throw ETextFileError(SystemFehlerText(EIO));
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
namespace {

template <class Decode>
bool decodeBlocks(QFile &f, QString &out, Decode decode)
{
    out = QString(qMax<qint64>(0, f.size() - f.pos()) + 4, Qt::Uninitialized);
    AdviseHugePages(out.data(), out.size() * sizeof(QChar));
    QByteArray block(BlockSize, Qt::Uninitialized);
    qsizetype len = 0;
    for (;;) {
        const qsizetype n = ReadInto(f, block.data(), BlockSize);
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

} // namespace

QString LoadAnsiFile(const QString &fileName)
{
    QFile f(fileName);
    OpenForReading(f);
    QString out;
    decodeBlocks(f, out, [](char16_t *d, const unsigned char *s, qsizetype n) {
        DecodeAnsiInto(d, s, n);
        return n;
    });
    return out;
}

// UTF-8 from the current position; strict gives up at the first invalid sequence,
// otherwise invalid bytes become replacement characters.
bool DecodeUtf8Rest(QFile &f, bool strict, QString &out, bool *sawMultiByte)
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
    if (sawMultiByte)
        *sawMultiByte = checker.SawMultiByte();
    return ok && (!strict || checker.Finish());
}
