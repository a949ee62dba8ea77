#include "FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TFileLock::TFileLock(const QString &path, TMode mode)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW: a planted symbolic link must not redirect the lock file.
    FFd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FFd < 0)
        return;
    int op = mode == Shared ? LOCK_SH : LOCK_EX;
    if (mode == ExclusiveNoWait)
        op |= LOCK_NB;
    int rc;
    do
        rc = ::flock(FFd, op);
    while (rc != 0 && errno == EINTR);
    FLockedS = rc == 0;
}

TFileLock::~TFileLock()
{
    if (FFd >= 0)
        ::close(FFd); // closing the last descriptor releases the lock
}
