#include "LinuxRegistry.h"

#include "FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString CanonicalPath(const QStringList &parts) { return parts.join(u'\\'); }

class TLinuxRegistryKey : public IRegistryKey
{
public:
    TLinuxRegistryKey(TLinuxRegistry &reg, const QString &path) : FReg(reg), FPath(path) {}

    QString Path() const override { return FPath; }

    TRegType ValueType(const QString &name) const override
    {
        const TRegValue *v = nullptr;
        TRegKeyData data;
        if (FReg.Load(FPath, data) == TLinuxRegistry::lOk)
            v = data.Find(name);
        return v ? v->Type : TRegType::None;
    }

    std::optional<quint32> ReadDWord(const QString &name) const override
    {
        TRegKeyData data;
        if (FReg.Load(FPath, data) != TLinuxRegistry::lOk)
            return std::nullopt;
        const TRegValue *v = data.Find(name);
        if (!v || v->Type != TRegType::DWord)
            return std::nullopt;
        return v->DWord;
    }

    std::optional<QString> ReadString(const QString &name) const override
    {
        TRegKeyData data;
        if (FReg.Load(FPath, data) != TLinuxRegistry::lOk)
            return std::nullopt;
        const TRegValue *v = data.Find(name);
        if (!v || v->Type != TRegType::String)
            return std::nullopt;
        return v->Text;
    }

    bool WriteDWord(const QString &name, quint32 value) override
    {
        TRegValue v{name, TRegType::DWord, value, {}};
        return Write(v);
    }

    bool WriteString(const QString &name, const QString &value) override
    {
        TRegValue v{name, TRegType::String, 0, value};
        return Write(v);
    }

    bool DeleteValue(const QString &name) override
    {
        bool removed = false;
        const bool ok = FReg.Update(FPath, [&](TRegKeyData &data) {
            removed = data.Remove(name);
            return removed;
        });
        return ok && removed;
    }

    bool ValueNames(QStringList &names) const override
    {
        TRegKeyData data;
        names.clear();
        if (FReg.Load(FPath, data) != TLinuxRegistry::lOk)
            return false;
        names = data.Names();
        return true;
    }

private:
    bool Write(const TRegValue &v)
    {
        if (!IsValidValueName(v.Name))
            return false;
        return FReg.Update(FPath, [&](TRegKeyData &data) {
            data.Set(v);
            return true;
        });
    }

    TLinuxRegistry &FReg;
    QString FPath;
};

} // namespace

TLinuxRegistry::TLinuxRegistry(const QString &rootDir) : FRoot(rootDir) {}

QString TLinuxRegistry::DefaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tastwerk");
}

QString TLinuxRegistry::FileOf(const QString &path) const
{
    QStringList parts;
    if (FRoot.isEmpty() || !SplitRegistryPath(path, parts))
        return {};
    return FRoot + u'/' + parts.join(u'/') + QStringLiteral(".reg");
}

QString TLinuxRegistry::LockFile() const { return FRoot + QStringLiteral("/.lock"); }

TLinuxRegistry::TLoad TLinuxRegistry::ReadFile(const QString &file, TRegKeyData &data) const
{
    QFile f(file);
    if (!f.exists())
        return lMissing;
    if (!f.open(QIODevice::ReadOnly))
        return lFailed;
    data = TRegKeyData::Parse(f.readAll());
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

bool TLinuxRegistry::Update(const QString &path, const std::function<bool(TRegKeyData &)> &change)
{
    const QString file = FileOf(path);
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    TFileLock lock(LockFile(), TFileLock::Exclusive);
    if (!lock.Locked())
        return false;
    TRegKeyData data;
    const TLoad loaded = ReadFile(file, data);
    if (loaded == lFailed)
        return false;
    if (!change(data) && loaded == lOk)
        return true;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QStringList parts;
    SplitRegistryPath(path, parts);
    const QByteArray bytes = data.Serialize(CanonicalPath(parts));
    if (out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}

std::unique_ptr<IRegistryKey> TLinuxRegistry::OpenKey(const QString &path, bool create)
{
    QStringList parts;
    if (!SplitRegistryPath(path, parts))
        return nullptr;
    if (!KeyExists(path)) {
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
    // A key that only holds subkeys has a folder but no file of its own.
    return QFileInfo(file).isFile() || QFileInfo(file.chopped(4)).isDir();
}

bool TLinuxRegistry::DeleteFile(const QString &path, bool onlyIfEmpty)
{
    const QString file = FileOf(path);
    if (file.isEmpty())
        return false;
    TFileLock lock(LockFile(), TFileLock::Exclusive);
    if (!lock.Locked())
        return false;
    if (onlyIfEmpty) {
        TRegKeyData data;
        if (ReadFile(file, data) != lOk || !data.IsEmpty())
            return false;
    }
    return QFile::remove(file);
}

bool TLinuxRegistry::DeleteKey(const QString &path) { return DeleteFile(path, false); }

bool TLinuxRegistry::DeleteKeyIfEmpty(const QString &path) { return DeleteFile(path, true); }
