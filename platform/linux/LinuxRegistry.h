#pragma once
// The registry as files: one file per key below the root folder
// ($XDG_CONFIG_HOME/Tastwerk/), "Software\Tastwerk" -> "Software/Tastwerk.reg",
// in the registry export syntax (see RegistryData.h). Every change reads, modifies and
// rewrites the key's file under an exclusive lock on "<root>/.lock" and replaces the
// file atomically (a new file in the same folder, synced, renamed over the old one), so
// two processes never lose each other's writes and a reader never sees half a file.
//
// Only regular files are read, opened without blocking: a FIFO, device or folder in a
// key's place reads as a key without values and is never written. A file larger than
// MaxKeyFileSize is not read: it counts as empty and the next write replaces it. A key
// file that is a symbolic link is read through the link; a write replaces the link
// itself with a file and leaves its target untouched.
//
// A parsed file is kept until the file changes (device, inode, size, times), so
// reading many values parses it once.
#include "IRegistry.h"
#include "RegistryData.h"

#include <QHash>
#include <QMutex>
#include <functional>

class TLinuxRegistry : public IRegistry
{
public:
    static constexpr qint64 MaxKeyFileSize = 256 * 1024;

    explicit TLinuxRegistry(const QString &rootDir = DefaultRoot());
    static QString DefaultRoot();
    QString RootDir() const { return FRoot; }

    std::unique_ptr<IRegistryKey> OpenKey(const QString &path, bool create) override;
    bool KeyExists(const QString &path) const override;
    bool DeleteKey(const QString &path) override;
    bool DeleteKeyIfEmpty(const QString &path) override;

    // Used by the key objects. Change returns whether the data must be written.
    enum TLoad { lOk, lMissing, lFailed };
    TLoad Load(const QString &path, TRegKeyData &data) const;
    bool Update(const QString &path, const std::function<bool(TRegKeyData &)> &change);

    // How often a file was parsed; tests see the cache work through it.
    int ParseCount() const;

private:
    struct TFileId
    {
        quint64 Dev = 0, Ino = 0;
        qint64 Size = -1, MTimeNs = 0, CTimeNs = 0;
        bool operator==(const TFileId &) const = default;
    };
    struct TCached
    {
        TFileId Id;
        TRegKeyData Data;
    };

    QString FileOf(const QString &path) const; // empty for invalid paths
    QString LockFile() const;
    TLoad ReadFile(const QString &file, TRegKeyData &data) const;
    bool WriteFile(const QString &file, const QByteArray &bytes);
    bool DeleteFile(const QString &path, bool onlyIfEmpty);
    QString FRoot;
    mutable QMutex FCacheMutex;
    mutable QHash<QString, TCached> FCache;
    mutable int FParseCount = 0;
};
