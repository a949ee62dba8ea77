/*
 * Keeps registry-style keys in files and hands out key objects that read and change their values.
 * A key object stores no values except queued changes: reads go through Load, and writes go
 * through Update as a function that edits freshly read data. Both end in ReadFile, which answers
 * from a cache shared by the keys of one registry object and guarded by a mutex. The file lock is
 * taken before that mutex. A key object holds a reference to its registry, so the registry must
 * outlive it.
 */
#include "LinuxRegistry.h"

#include "FileLock.h"
#include "KwAtomicFile.h"
#include "LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString CanonicalPath(const QStringList &parts)
{
    return parts.join(u'\\');
}

using TChange = std::function<bool(TRegKeyData &)>;

class TLinuxRegistryKey : public IRegistryKey
{
public:
    TLinuxRegistryKey(TLinuxRegistry &reg, const QString &path) : FReg(reg), FPath(path) {}

    QString Path() const override { return FPath; }

    TRegType ValueType(const QString &name) const override
    {
        TRegKeyData data;
        if (!Current(data))
            return TRegType::None;
        const TRegValue *v = data.Find(name);
        return v ? v->Type : TRegType::None;
    }

    std::optional<quint32> ReadDWord(const QString &name) const override
    {
        TRegKeyData data;
        if (!Current(data))
            return std::nullopt;
        const TRegValue *v = data.Find(name);
        if (!v || v->Type != TRegType::DWord)
            return std::nullopt;
        return v->DWord;
    }

    std::optional<QString> ReadString(const QString &name) const override
    {
        TRegKeyData data;
        if (!Current(data))
            return std::nullopt;
        const TRegValue *v = data.Find(name);
        if (!v || v->Type != TRegType::String)
            return std::nullopt;
        return v->Text;
    }

    bool WriteDWord(const QString &name, quint32 value) override
    {
        return Write(TRegValue{name, TRegType::DWord, value, {}});
    }

    bool WriteString(const QString &name, const QString &value) override
    {
        return Write(TRegValue{name, TRegType::String, 0, value});
    }

    bool DeleteValue(const QString &name) override
    {
        // In an open update the removal is only queued, so a later failure to write it shows in
        // the result of EndUpdate and not here.
        if (FDepth > 0) {
            if (!ValueExists(name))
                return false;
            FPending.append([name](TRegKeyData &data) { return data.Remove(name); });
            return true;
        }
        bool removed = false;
        const bool ok = FReg.Update(FPath, [&](TRegKeyData &data) {
            removed = data.Remove(name);
            return removed;
        });
        // Update also succeeds when nothing had to be written, so removed is needed to tell
        // whether the value was there.
        return ok && removed;
    }

    bool ValueNames(QStringList &names) const override
    {
        TRegKeyData data;
        names.clear();
        if (!Current(data))
            return false;
        names = data.Names();
        return true;
    }

    void BeginUpdate() override { ++FDepth; }

    bool EndUpdate() override
    {
        // Only the outermost call writes: after two BeginUpdate calls the first EndUpdate takes
        // FDepth from 2 to 1 and leaves the changes queued. A call without an open update returns
        // true and does nothing.
        if (FDepth == 0 || --FDepth > 0 || FPending.isEmpty())
            return true;
        // The queue is emptied before the write. If Update fails, the changes are gone and later
        // reads show the stored values again.
        const QList<TChange> pending = std::exchange(FPending, {});
        return FReg.Update(FPath, [&](TRegKeyData &data) {
            bool changed = false;
            // change(data) stands before the || so that it runs for each queued change, even after
            // an earlier one has reported a modification.
            for (const TChange &change : pending)
                changed = change(data) || changed;
            return changed;
        });
    }

private:
    // The stored values with the changes of an open update applied.
    bool Current(TRegKeyData &data) const
    {
        // With changes queued, a missing file counts as an empty key that the changes build on.
        // Without them, lMissing makes the read fail just as lFailed does.
        const TLinuxRegistry::TLoad loaded = FReg.Load(FPath, data);
        if (FPending.isEmpty())
            return loaded == TLinuxRegistry::lOk;
        if (loaded == TLinuxRegistry::lFailed)
            return false;
        for (const TChange &change : FPending)
            change(data);
        return true;
    }

    bool Write(const TRegValue &v)
    {
        // Checked before queuing, so a bad name is refused at the call and cannot spoil the batch
        // in EndUpdate.
        if (!IsValidValueName(v.Name))
            return false;
        // The value is captured by copy because a queued change runs after the caller's TRegValue
        // is gone. It reports a modification even when the new value equals the old one.
        const TChange change = [v](TRegKeyData &data) {
            data.Set(v);
            return true;
        };
        if (FDepth > 0) {
            FPending.append(change);
            return true;
        }
        return FReg.Update(FPath, change);
    }

    TLinuxRegistry &FReg;
    QString FPath;
    int FDepth = 0;
    QList<TChange> FPending;
};

} // namespace

TLinuxRegistry::TLinuxRegistry(const QString &rootDir) : FRoot(rootDir) {}

QString TLinuxRegistry::DefaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tastwerk");
}

QString TLinuxRegistry::FileOf(const QString &path) const
{
    QStringList parts;
    // An empty root yields no file name, so loads, updates and deletions fail instead of reaching
    // for files directly below "/".
    if (FRoot.isEmpty() || !SplitRegistryPath(path, parts))
        return {};
    return FRoot + u'/' + parts.join(u'/') + QStringLiteral(".reg");
}

QString TLinuxRegistry::LockFile() const
{
    return FRoot + QStringLiteral("/.lock");
}

int TLinuxRegistry::ParseCount() const
{
    QMutexLocker lock(&FCacheMutex);
    return FParseCount;
}

// Writes to data only when the result is lOk; otherwise the caller's object stays as it was. The
// caller takes the file lock, since this method locks only the cache.
TLinuxRegistry::TLoad TLinuxRegistry::ReadFile(const QString &file, TRegKeyData &data) const
{
    // Times are joined into nanoseconds, so 2 s and 5 ns become 2000000005. The change time is
    // compared too, because a program can set the modification time back after editing a file of
    // the same size.
    const auto idOf = [](const struct stat &st) {
        return TFileId{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                       qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                       qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    };
    const QByteArray name = QFile::encodeName(file);
    struct stat st
    {};
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT ? lMissing : lFailed;
    if (!S_ISREG(st.st_mode))
        return lFailed;
    {
        QMutexLocker lock(&FCacheMutex);
        const auto it = FCache.constFind(file);
        if (it != FCache.cend() && it->Id == idOf(st)) {
            data = it->Data;
            return lOk;
        }
    }
    // Without O_NONBLOCK a FIFO put there since the check would block the open for good.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? lMissing : lFailed;
    // The path may have been replaced since the first check, so the opened file is checked again.
    // This also refreshes st, so that the size and the cache identity used below belong to the
    // file really read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        qCDebug(lcSettings) << file << "is no regular file; ignored";
        ::close(fd);
        return lFailed;
    }
    QByteArray bytes;
    bool tooLarge = st.st_size > MaxKeyFileSize;
    if (!tooLarge) {
        // The spare byte leaves room for the read that reports the end of the file. A file of 100
        // bytes gets a buffer of 101: one read can bring 100 bytes, the next returns 0, and no
        // resize is needed.
        bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (got > MaxKeyFileSize) {
                    tooLarge = true; // grew while being read
                    break;
                }
                // A full buffer means the file has grown. A buffer of 101 bytes becomes 4298, and
                // growth stops at one byte above the limit; filling that last byte is what proves
                // the file too large.
                bytes.resize(qMin<qsizetype>(got * 2 + 4096, MaxKeyFileSize + 1));
            }
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ::close(fd);
                return lFailed;
            }
            if (n == 0)
                break;
            got += n;
        }
        bytes.truncate(got);
    }
    ::close(fd);
    if (tooLarge)
        qCDebug(lcSettings) << file << "is larger than" << MaxKeyFileSize << "bytes; read as empty";
    data = tooLarge ? TRegKeyData() : TRegKeyData::Parse(bytes);
    QMutexLocker lock(&FCacheMutex);
    if (!tooLarge)
        ++FParseCount;
    // Stored under the identity taken before reading, so a change of size or times during the read
    // makes the next call read the file again.
    FCache.insert(file, TCached{idOf(st), data});
    return lOk;
}

TLinuxRegistry::TLoad TLinuxRegistry::Load(const QString &path, TRegKeyData &data) const
{
    const QString file = FileOf(path);
    if (file.isEmpty())
        return lFailed;
    // Files are only ever replaced whole, so reading needs the lock only to wait for a
    // writer that is busy; without a lock file (read-only folder) reading still works.
    TFileLock lock(LockFile(), TFileLock::Shared);
    return ReadFile(file, data);
}

bool TLinuxRegistry::WriteFile(const QString &file, const QByteArray &bytes)
{
    const QFileInfo info(file);
    const QString dir = info.absolutePath();
    const QString prefix = u'.' + info.fileName() + u'.';
    // The exclusive lock is held, so a temporary file found now was left by a writer that died
    // (the six-letter names by older versions).
    const QStringList patterns{prefix + QStringLiteral("????????.tmp"), prefix + QStringLiteral("??????")};
    const QStringList stale = QDir(dir).entryList(patterns, QDir::Files | QDir::Hidden);
    for (const QString &name : stale)
        QFile::remove(dir + u'/' + name);

    // Settings are the user's own: a new key file is readable by its owner only.
    TAtomicFile out(file, 0600);
    if (!(out.Open() && out.Write(bytes) && out.Commit())) {
        qCDebug(lcSettings) << "writing" << file << "failed:" << strerror(out.Fehlercode());
        return false;
    }
    return true;
}

bool TLinuxRegistry::Update(const QString &path, const std::function<bool(TRegKeyData &)> &change)
{
    const QString file = FileOf(path);
    // The lock file lies in the root folder, which may not exist on first use. Making the key's
    // folder first creates the root as well.
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    TFileLock lock(LockFile(), TFileLock::Exclusive);
    if (!lock.Locked()) {
        qCDebug(lcSettings) << "no lock on" << LockFile() << "- not written:" << path;
        return false;
    }
    TRegKeyData data;
    // ReadFile is called directly because Load would open the lock file again and ask for a shared
    // lock. flock treats the two descriptors as rivals, so the process would wait for itself
    // forever.
    const TLoad loaded = ReadFile(file, data);
    if (loaded == lFailed)
        return false;
    // A change that returns false leaves an existing file alone, but a missing file is still
    // written. OpenKey relies on this to create an empty key.
    if (!change(data) && loaded == lOk)
        return true;
    QStringList parts;
    SplitRegistryPath(path, parts);
    return WriteFile(file, data.Serialize(CanonicalPath(parts)));
}

std::unique_ptr<IRegistryKey> TLinuxRegistry::OpenKey(const QString &path, bool create)
{
    QStringList parts;
    if (!SplitRegistryPath(path, parts))
        return nullptr;
    if (!KeyExists(path)) {
        // If another process creates the key after the check above, Update finds its file and the
        // false result leaves that content untouched.
        if (!create || !Update(path, [](TRegKeyData &) { return false; }))
            return nullptr;
    }
    return std::make_unique<TLinuxRegistryKey>(*this, CanonicalPath(parts));
}

bool TLinuxRegistry::KeyExists(const QString &path) const
{
    const QString file = FileOf(path);
    if (file.isEmpty())
        return false;
    // Whatever stands in the key file's place makes the key exist (a FIFO reads as a key
    // without values). A key that only holds subkeys has a folder but no file of its own.
    struct stat st
    {};
    // Chopping four characters removes ".reg", which turns "Software/Tastwerk.reg" into the folder
    // "Software/Tastwerk" that holds the subkeys.
    return ::lstat(QFile::encodeName(file).constData(), &st) == 0 || QFileInfo(file.chopped(4)).isDir();
}

bool TLinuxRegistry::DeleteFile(const QString &path, bool onlyIfEmpty)
{
    const QString file = FileOf(path);
    if (file.isEmpty())
        return false;
    TFileLock lock(LockFile(), TFileLock::Exclusive);
    if (!lock.Locked())
        return false;
    // The check and the removal share one exclusive lock, so no writer that takes the lock can add
    // a value in between.
    if (onlyIfEmpty) {
        TRegKeyData data;
        if (ReadFile(file, data) != lOk || !data.IsEmpty())
            return false;
    }
    // Only the key's own file goes. Subkeys stay in their folder, and while that folder exists
    // KeyExists still returns true.
    return QFile::remove(file);
}

bool TLinuxRegistry::DeleteKey(const QString &path)
{
    return DeleteFile(path, false);
}

bool TLinuxRegistry::DeleteKeyIfEmpty(const QString &path)
{
    return DeleteFile(path, true);
}
