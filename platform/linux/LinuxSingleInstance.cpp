/*
 * Lets one holder per name and user keep a file locked, with its process id and window title
 * inside. Claim opens, checks and locks the file and only then stores the descriptor, so FFd is 0
 * or more exactly while the lock is held. PublishTitle needs that state, and Release or the
 * destructor ends it. When Claim fails with an empty FError, the lock is already held elsewhere;
 * other failures leave a message.
 */
#include "LinuxSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name becomes part of a file name: keep it to one harmless path component.
QString SafeName(const QString &name)
{
    // Different names can end up the same: "a/b" and "a:b" both become "a_b" and so compete for
    // one lock.
    QString out;
    for (const QChar c : name)
        out += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'.' || c == u'_') ? c : QChar(u'_');
    if (out.startsWith(u'.'))
        out.prepend(u'_');
    return out;
}

QString Ursache(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Du hast dort keine Schreibrechte.");
    case EROFS:
        return QStringLiteral("Der Ordner ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner fehlt.");
    // Opening with O_NOFOLLOW reports ELOOP when the last part of the path is a symbolic link.
    case ELOOP:
        return QStringLiteral("Dort steht eine Verknüpfung statt einer Datei.");
    case EISDIR:
        return QStringLiteral("Dort steht ein Ordner statt einer Datei.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Der Speicherplatz ist voll.");
    default:
        return QStringLiteral("Systemfehler %1.").arg(error);
    }
}

// A folder of our own that no one else can write to: an existing one must be ours and
// not reachable through a link; group and others lose their rights on it.
bool PrivaterOrdner(const QString &dir)
{
    const QByteArray name = QFile::encodeName(dir);
    // mkpath makes only the parent folders. The last one is made separately with mode 0700, so it
    // is closed to others from the start; if it exists already, the checks below decide.
    QDir().mkpath(QFileInfo(dir).absolutePath());
    ::mkdir(name.constData(), 0700);
    struct stat st
    {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // The mask 077 picks out the rights of group and others: mode 0755 leaves 055, so the folder
    // is set to 0700.
    return (st.st_mode & 077) == 0 || ::chmod(name.constData(), 0700) == 0;
}

} // namespace

TLinuxSingleInstance::TLinuxSingleInstance(const QString &dir) : FDir(dir) {}

TLinuxSingleInstance::~TLinuxSingleInstance()
{
    Release();
}

QString TLinuxSingleInstance::DefaultDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return PrivateDir();
}

QString TLinuxSingleInstance::PrivateDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Tastwerk/instanz");
}

QString TLinuxSingleInstance::FileSuffix()
{
    return QStringLiteral(".%1.instance").arg(::getuid());
}

bool TLinuxSingleInstance::Claim(const QString &name)
{
    // An earlier claim is given up first, so it is lost even if the new one fails.
    Release();
    FError.clear();
    const QString file = FDir + u'/' + SafeName(name) + FileSuffix();
    if (FDir == PrivateDir() && !PrivaterOrdner(FDir)) {
        FError = QStringLiteral("Der Ordner „%1“ gehört nicht dir allein.").arg(FDir);
        return false;
    }
    const QByteArray path = QFile::encodeName(file);
    // O_CLOEXEC keeps the descriptor out of programs started later, which could otherwise hold the
    // lock after this process has ended.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        FError = QStringLiteral("Die Datei „%1“ kann nicht angelegt werden. %2").arg(file, Ursache(errno));
        return false;
    }
    // In a shared folder the file must really be ours.
    struct stat st
    {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        FError =
            QStringLiteral("Die Datei „%1“ gehört einem anderen Benutzer oder ist keine gewöhnliche Datei.").arg(file);
        return false;
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            FError = QStringLiteral("Die Datei „%1“ kann nicht gesperrt werden. %2").arg(file, Ursache(error));
        return false;
    }
    FFd = fd;
    // Replaces the last holder's text with our process id and an empty title. TInstanceWindows
    // skips entries without a title, so the instance is not listed until a real one is published.
    PublishTitle({});
    return true;
}

void TLinuxSingleInstance::Release()
{
    if (FFd < 0)
        return;
    // Emptied while the lock is still held; after the close the file could already carry the next
    // holder's text.
    if (::ftruncate(FFd, 0) != 0) {
        // the lock goes with the descriptor anyway
    }
    ::close(FFd);
    FFd = -1;
}

bool TLinuxSingleInstance::PublishTitle(const QString &title)
{
    if (FFd < 0)
        return false;
    QString oneLine = title;
    // The reader accepts exactly two lines, so a break inside the title would make it reject the
    // file. Process 42 with the title "a", line break, "b" writes the lines "42" and "a b".
    oneLine.replace(u'\n', u' ').replace(u'\r', u' ');
    const QByteArray text = QByteArray::number(::getpid()) + '\n' + oneLine.toUtf8() + '\n';
    // Without this, a shorter title would leave the end of the longer one behind it.
    if (::ftruncate(FFd, 0) != 0)
        return false;
    return ::pwrite(FFd, text.constData(), size_t(text.size()), 0) == text.size();
}
