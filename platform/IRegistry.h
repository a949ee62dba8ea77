#pragma once
// The per-user registry (HKEY_CURRENT_USER): keys named by backslash paths such as
// "Software\Tastwerk", holding typed values. Implementations are safe to use from
// several threads at once.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

enum class TRegType { None, DWord, String, Other };

class IRegistryKey
{
public:
    virtual ~IRegistryKey() = default;
    virtual QString Path() const = 0;
    // None when the value is missing or the key cannot be read. Names ignore case.
    virtual TRegType ValueType(const QString &name) const = 0;
    bool ValueExists(const QString &name) const { return ValueType(name) != TRegType::None; }
    // std::nullopt when the value is missing or of another type.
    virtual std::optional<quint32> ReadDWord(const QString &name) const = 0;
    virtual std::optional<QString> ReadString(const QString &name) const = 0;
    virtual bool WriteDWord(const QString &name, quint32 value) = 0;
    virtual bool WriteString(const QString &name, const QString &value) = 0;
    // False when the value did not exist or could not be removed.
    virtual bool DeleteValue(const QString &name) = 0;
    // False when the key cannot be read.
    virtual bool ValueNames(QStringList &names) const = 0;

    // Writes and deletions between BeginUpdate and EndUpdate reach the store together, as
    // one change that is either wholly there or not at all; while the update is open they
    // report only whether they are valid. EndUpdate is false when the change was not stored.
    // Calls nest; only the outermost EndUpdate stores.
    virtual void BeginUpdate() {}
    virtual bool EndUpdate() { return true; }
};

// Keeps an update of a key open for a scope.
class TRegistryUpdate
{
public:
    explicit TRegistryUpdate(IRegistryKey &key) : FKey(&key) { FKey->BeginUpdate(); }
    ~TRegistryUpdate() { Commit(); }
    TRegistryUpdate(const TRegistryUpdate &) = delete;
    TRegistryUpdate &operator=(const TRegistryUpdate &) = delete;
    bool Commit()
    {
        if (!FKey)
            return FResult;
        FResult = FKey->EndUpdate();
        FKey = nullptr;
        return FResult;
    }

private:
    IRegistryKey *FKey;
    bool FResult = false;
};

class IRegistry
{
public:
    virtual ~IRegistry() = default;
    // nullptr when the key does not exist (and create is false) or cannot be made.
    virtual std::unique_ptr<IRegistryKey> OpenKey(const QString &path, bool create) = 0;
    virtual bool KeyExists(const QString &path) const = 0;
    // Removes the key with its values; false when it did not exist or could not be removed.
    virtual bool DeleteKey(const QString &path) = 0;
    // Removes the key only when it holds no values, tested in the same step as the removal,
    // so that a value written by another process meanwhile is never lost.
    virtual bool DeleteKeyIfEmpty(const QString &path) = 0;
};
