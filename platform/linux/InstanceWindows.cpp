#include "InstanceWindows.h"

#include "LinuxSingleInstance.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// True when some process holds an flock on the file. /proc/locks tells without taking
// a lock ourselves (a probing lock could make a starting instance think it is the
// second); where it cannot be read, the process id written in the file decides.
bool FileLocked(int fd, qint64 pid)
{
    struct stat st
    {};
    if (::fstat(fd, &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
    const QByteArray id = QStringLiteral(":%1 ").arg(qulonglong(st.st_ino)).toLatin1();
    const QByteArray dev = QStringLiteral("%1:%2")
                               .arg(major(st.st_dev), 2, 16, QChar(u'0'))
                               .arg(minor(st.st_dev), 2, 16, QChar(u'0'))
                               .toLatin1();
    for (const QByteArray &line : locks.readAll().split('\n')) {
        if (line.contains("FLOCK") && line.contains(dev + id))
            return true;
    }
    return false;
}

// Reads "<pid>\n<title>\n"; the holder may be rewriting it, so try a few times.
bool ReadInstanceFile(const QString &path, TWindowInfo &info)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return false;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        const QList<QByteArray> lines = QByteArray(buf, n).split('\n');
        if (lines.size() == 3 && lines[2].isEmpty()) {
            bool ok = false;
            info.Handle = lines[0].toULongLong(&ok);
            info.Title = QString::fromUtf8(lines[1]);
            const bool alive = ok && FileLocked(fd, qint64(info.Handle));
            ::close(fd);
            return alive;
        }
        ::close(fd);
        ::usleep(1000);
    }
    return false;
}

} // namespace

TInstanceWindows::TInstanceWindows(const QString &dir) : FDir(dir) {}

QList<TWindowInfo> TInstanceWindows::TopLevelWindows()
{
    QList<TWindowInfo> list;
    const QStringList files =
        QDir(FDir).entryList({u'*' + TLinuxSingleInstance::FileSuffix()}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &f : files) {
        TWindowInfo info;
        if (ReadInstanceFile(FDir + u'/' + f, info) && !info.Title.isEmpty())
            list << info;
    }
    return list;
}

bool TInstanceWindows::IsWindow(TWindowHandle h)
{
    for (const TWindowInfo &w : TopLevelWindows())
        if (w.Handle == h)
            return true;
    return false;
}
