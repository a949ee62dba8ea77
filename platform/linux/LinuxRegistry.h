#pragma once
// The registry as files: one file per key below the root folder
// ($XDG_CONFIG_HOME/Tastwerk/), "Software\Tastwerk" -> "Software/Tastwerk.reg",
// in the registry export syntax (see RegistryData.h). Every change reads, modifies and
// rewrites the key's file under an exclusive lock on "<root>/.lock" and replaces the
// file atomically, so two processes never lose each other's writes and a reader never
// sees half a file.
#include "IRegistry.h"
#include "RegistryData.h"

#include <functional>

class TLinuxRegistry : public IRegistry
{
public:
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

private:
    QString FileOf(const QString &path) const; // empty for invalid paths
    QString LockFile() const;
    TLoad ReadFile(const QString &file, TRegKeyData &data) const;
    bool DeleteFile(const QString &path, bool onlyIfEmpty);
    QString FRoot;
};
