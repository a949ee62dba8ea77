/*
 * Keeps all keys in one flat map under their normalised paths. OpenKey hands out key objects that
 * hold a reference to the registry and a path but no values, so several handles of one key see
 * each other's writes at once. Their reads and writes take the lock anew for each call. The
 * registry must outlive its key objects.
 */
#pragma once
// The registry as an in-memory tree. Keys keep their values in the order they were
// first written. Thread-safe, as the hand-off watch thread reads it beside the test.
#include "IRegistry.h"
#include "RegistryData.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>

class TFakeRegistry : public IRegistry
{
public:
    bool FailOpen = false;   // every OpenKey fails
    bool FailWrites = false; // every change fails
    int UpdatesStored = 0;   // outermost EndUpdate calls
    int LoneWrites = 0;      // writes outside an update

    std::unique_ptr<IRegistryKey> OpenKey(const QString &path, bool create) override;
    bool KeyExists(const QString &path) const override
    {
        QMutexLocker lock(&FMutex);
        return FKeys.contains(Norm(path));
    }
    bool DeleteKey(const QString &path) override
    {
        QMutexLocker lock(&FMutex);
        // Only this one entry goes; keys below it are entries of their own and stay.
        return !FailWrites && FKeys.remove(Norm(path)) > 0;
    }
    bool DeleteKeyIfEmpty(const QString &path) override
    {
        QMutexLocker lock(&FMutex);
        // Empty means without values; subkeys are not looked at. Test and removal share one lock,
        // so no write from another thread can fall between them.
        const auto it = FKeys.find(Norm(path));
        if (FailWrites || it == FKeys.end() || !it->IsEmpty())
            return false;
        FKeys.erase(it);
        return true;
    }

    // Direct access for tests.
    TRegKeyData Key(const QString &path) const
    {
        // Returns a copy, so later changes do not show in it; a missing key gives empty data.
        QMutexLocker lock(&FMutex);
        return FKeys.value(Norm(path));
    }
    void SetValue(const QString &path, const TRegValue &v)
    {
        QMutexLocker lock(&FMutex);
        // The index operator creates a missing key. FailWrites is not consulted here, so a test
        // can set up values while writes are made to fail.
        FKeys[Norm(path)].Set(v);
    }

    // Used by the key objects.
    template <typename F>
    auto WithKey(const QString &path, F f) -> decltype(f(std::declval<TRegKeyData *>()))
    {
        // The function runs under the lock, which is not recursive: it must not call back into a
        // method that locks. It gets null for a missing key, and the pointer must not be kept
        // after the call. The path must already be normalised.
        QMutexLocker lock(&FMutex);
        const auto it = FKeys.find(path);
        return f(it == FKeys.end() ? nullptr : &*it);
    }

    // Lower case and no leading backslash make "\Software\Tastwerk" and "software\tastwerk" the
    // same key. An invalid path gives an empty string, which OpenKey refuses.
    static QString Norm(const QString &path)
    {
        QStringList parts;
        return SplitRegistryPath(path, parts) ? parts.join(u'\\').toLower() : QString();
    }

private:
    mutable QMutex FMutex;
    QMap<QString, TRegKeyData> FKeys;
};

class TFakeRegistryKey : public IRegistryKey
{
public:
    TFakeRegistryKey(TFakeRegistry &reg, const QString &norm, const QString &path) : FReg(reg), FNorm(norm), FPath(path)
    {
    }
    QString Path() const override { return FPath; }
    TRegType ValueType(const QString &name) const override
    {
        return FReg.WithKey(FNorm, [&](TRegKeyData *k) {
            const TRegValue *v = k ? k->Find(name) : nullptr;
            return v ? v->Type : TRegType::None;
        });
    }
    std::optional<quint32> ReadDWord(const QString &name) const override
    {
        return FReg.WithKey(FNorm, [&](TRegKeyData *k) -> std::optional<quint32> {
            const TRegValue *v = k ? k->Find(name) : nullptr;
            // A value of another type reads as absent and is not converted; ReadString does the
            // same.
            if (!v || v->Type != TRegType::DWord)
                return std::nullopt;
            return v->DWord;
        });
    }
    std::optional<QString> ReadString(const QString &name) const override
    {
        return FReg.WithKey(FNorm, [&](TRegKeyData *k) -> std::optional<QString> {
            const TRegValue *v = k ? k->Find(name) : nullptr;
            if (!v || v->Type != TRegType::String)
                return std::nullopt;
            return v->Text;
        });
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
        if (FReg.FailWrites)
            return false;
        return FReg.WithKey(FNorm, [&](TRegKeyData *k) { return k && k->Remove(name); });
    }
    bool ValueNames(QStringList &names) const override
    {
        // A key deleted meanwhile gives an empty list and still counts as success.
        names = FReg.WithKey(FNorm, [&](TRegKeyData *k) { return k ? k->Names() : QStringList(); });
        return true;
    }
    void BeginUpdate() override { ++FDepth; }
    bool EndUpdate() override
    {
        // Only the call that brings the depth back to zero counts: two BeginUpdate and two
        // EndUpdate calls add one. A surplus EndUpdate adds nothing. The values themselves were
        // stored at each write, and nothing is rolled back.
        if (FDepth > 0 && --FDepth == 0)
            ++FReg.UpdatesStored;
        return !FReg.FailWrites;
    }

private:
    bool Write(const TRegValue &v)
    {
        // Refused writes leave before the counter, so LoneWrites counts only those that were
        // stored.
        if (FReg.FailWrites || !IsValidValueName(v.Name))
            return false;
        if (FDepth == 0)
            ++FReg.LoneWrites;
        // Like the file back end, a write through a handle of a deleted key recreates it.
        FReg.SetValue(FPath, v);
        return true;
    }
    TFakeRegistry &FReg;
    QString FNorm;
    QString FPath;
    int FDepth = 0;
};

inline std::unique_ptr<IRegistryKey> TFakeRegistry::OpenKey(const QString &path, bool create)
{
    const QString norm = Norm(path);
    if (FailOpen || norm.isEmpty())
        return nullptr;
    {
        QMutexLocker lock(&FMutex);
        if (!FKeys.contains(norm)) {
            // With FailWrites set, an existing key still opens; only creating one fails.
            if (!create || FailWrites)
                return nullptr;
            FKeys.insert(norm, TRegKeyData());
        }
    }
    QStringList parts;
    // The result needs no check, as Norm has already accepted this path. The parts are split again
    // to keep the caller's spelling for Path().
    SplitRegistryPath(path, parts);
    return std::make_unique<TFakeRegistryKey>(*this, norm, parts.join(u'\\'));
}
