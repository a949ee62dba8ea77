/*
 * Replaces a file in one step, so that readers see either the old content or the whole new one.
 * Open creates a temporary file beside the target, Write fills it, and Commit syncs it and renames
 * it over the target, in that order. The first error is kept and makes the later steps return
 * false, and Discard removes the temporary file. WriteFileAtomic runs the whole sequence for
 * content already in memory.
 */
#include "KwAtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString SystemFehlerText(int errnum)
{
    switch (errnum) {
    case ENOSPC:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("Dein Speicherplatz-Kontingent ist aufgebraucht.");
#endif
    case EFBIG:
        return QStringLiteral("Die Datei wird größer, als der Datenträger oder das System erlaubt.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Dir fehlt die Berechtigung dafür.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
        return QStringLiteral("Die Datei oder der Ordner existiert nicht.");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case EISDIR:
        return QStringLiteral("Das ist ein Ordner, keine Datei.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Name ist zu lang.");
    case ELOOP:
        return QStringLiteral("Der Pfad enthält zu viele symbolische Verknüpfungen.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Ein-/Ausgabefehler.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Die Datei ist gerade in Benutzung.");
    case EXDEV:
        return QStringLiteral("Die Datei liegt auf einem anderen Datenträger.");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Das Gerät ist nicht verfügbar.");
    case EPIPE:
        return QStringLiteral("Der Empfänger der Ausgabe ist nicht mehr da.");
    case ENOMEM:
        return QStringLiteral("Es ist nicht genug Arbeitsspeicher frei.");
    default:
        return QStringLiteral("Systemfehler Nummer %1.").arg(errnum);
    }
}

TAtomicFile::TAtomicFile(const QString &fileName, unsigned newMode) : FFileName(fileName), FNewMode(newMode) {}

TAtomicFile::~TAtomicFile()
{
    // Without a successful Commit this drops the temporary file and leaves the target as it was.
    Discard();
}

bool TAtomicFile::Fail(int errnum)
{
    // Only the first error is kept, since later ones merely follow from it. A zero errnum becomes
    // EIO, because FErrno == 0 means no error.
    if (FErrno == 0) {
        FErrno = errnum ? errnum : EIO;
        FFehler = SystemFehlerText(FErrno);
    }
    Discard();
    return false;
}

bool TAtomicFile::Open()
{
    if (FErrno)
        return false;
    if (FFileName.isEmpty())
        return Fail(ENOENT);
    const QFileInfo info(FFileName);
    // The temporary file must share the target's folder, as rename cannot cross file systems
    // (EXDEV).
    const QString folder = info.path();
    // Hidden, so that a leftover after a kill does not show up among the learner's files.
    for (int attempt = 0; attempt < 100 && FFd < 0; ++attempt) {
        // For "a.txt" and the random number 0x2a the name is ".a.txt.0000002a.tmp".
        FTempName = folder + QStringLiteral("/.%1.%2.tmp")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // O_EXCL refuses a name that is already taken; EEXIST then leads to another random name,
        // up to 100 times.
        FFd = ::open(QFile::encodeName(FTempName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     FNewMode);
        if (FFd < 0 && errno != EEXIST) {
            const int e = errno;
            // Cleared before Fail, whose Discard would otherwise unlink a name this object did not
            // create.
            FTempName.clear();
            return Fail(e);
        }
    }
    if (FFd < 0) {
        FTempName.clear();
        return Fail(EEXIST);
    }
    struct stat old;
    // An existing regular file passes on its permissions, with owner write added: 0444 becomes
    // 0644. Otherwise the mode from creation stays.
    if (::stat(QFile::encodeName(FFileName).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(FFd, (old.st_mode & 07777) | S_IWUSR);
    return true;
}

bool TAtomicFile::Write(QByteArrayView bytes)
{
    // No descriptor means Open has not run or Commit is done; that gives EBADF, but an earlier
    // error keeps its own code.
    if (FErrno || FFd < 0)
        return FErrno ? false : Fail(EBADF);
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(FFd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        // Zero bytes written without an error would otherwise repeat forever.
        if (n == 0)
            return Fail(ENOSPC);
        p += n;
        left -= n;
    }
    return true;
}

bool TAtomicFile::Commit()
{
    if (FErrno || FFd < 0)
        return FErrno ? false : Fail(EBADF);
    // The data must be on disk before the rename, or a power failure could leave the target name
    // on an incomplete file.
    if (::fsync(FFd) != 0)
        return Fail(errno);
    const int fd = FFd;
    // Reset before close, so that Discard after a failed close does not close the same number
    // twice.
    FFd = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    if (std::rename(QFile::encodeName(FTempName).constData(), QFile::encodeName(FFileName).constData()) != 0)
        return Fail(errno);
    // The temporary name is gone after the rename, so Discard has nothing left to unlink.
    FTempName.clear();
    // The rename itself lasts only once the folder is synced too.
    const int dir =
        ::open(QFile::encodeName(QFileInfo(FFileName).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced here, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void TAtomicFile::Discard()
{
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    if (!FTempName.isEmpty()) {
        ::unlink(QFile::encodeName(FTempName).constData());
        FTempName.clear();
    }
}

bool WriteFileAtomic(const QString &fileName, QByteArrayView bytes, QString *fehler)
{
    TAtomicFile file(fileName);
    // The chain stops at the first failing step, whose text Fehler() then returns.
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (!ok && fehler)
        *fehler = file.Fehler();
    return ok;
}
