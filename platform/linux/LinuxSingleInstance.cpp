#include "LinuxSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name becomes part of a file name: keep it to one harmless path component.
QString SafeName(const QString &name)
{
    QString out;
    for (const QChar c : name)
        out += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'.' || c == u'_') ? c : QChar(u'_');
    if (out.startsWith(u'.'))
        out.prepend(u'_');
    return out;
}

} // namespace

TLinuxSingleInstance::TLinuxSingleInstance(const QString &dir) : FDir(dir) {}

TLinuxSingleInstance::~TLinuxSingleInstance() { Release(); }

QString TLinuxSingleInstance::DefaultDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

QString TLinuxSingleInstance::FileSuffix() { return QStringLiteral(".%1.instance").arg(::getuid()); }

bool TLinuxSingleInstance::Claim(const QString &name)
{
    Release();
    const QByteArray path = QFile::encodeName(FDir + u'/' + SafeName(name) + FileSuffix());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // In a shared temporary folder the file must really be ours.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    FFd = fd;
    PublishTitle({});
    return true;
}

void TLinuxSingleInstance::Release()
{
    if (FFd < 0)
        return;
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
    oneLine.replace(u'\n', u' ').replace(u'\r', u' ');
    const QByteArray text = QByteArray::number(::getpid()) + '\n' + oneLine.toUtf8() + '\n';
    if (::ftruncate(FFd, 0) != 0)
        return false;
    return ::pwrite(FFd, text.constData(), size_t(text.size()), 0) == text.size();
}
