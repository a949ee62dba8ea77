// Where the update schedule and the last successful check are kept.
#include "KwUpdaterC.h"

#include <QFileInfo>

#include "IRegistry.h"
#include "KwIniText.h"
#include "KwTextFile.h"

namespace {
const QString IniSection = QStringLiteral("Updater");
const QString IniCheckMode = QStringLiteral("CheckMode");
const QString IniLastCheck = QStringLiteral("LastSuccessfulCheck");
const QString RegCheckMode = QStringLiteral("UpdaterCheckMode");
const QString RegLastCheck = QStringLiteral("UpdaterLastSuccessfulCheck");
} // namespace

// Local time as 14 digits, so 5 March 2024, 14:07:09 becomes 20240305140709. An invalid time gives
// an empty text, which UpdaterDateFromString turns back into an invalid time.
QString UpdaterDateToString(const QDateTime &t)
{
    if (!t.isValid())
        return QString();
    return t.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Takes the 14 digits apart by the fixed widths 4, 2, 2, 2, 2, 2; any other length or a part that
// is no number gives an invalid date.
QDateTime UpdaterDateFromString(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() != 14)
        return {};
    int parts[6];
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    int pos = 0;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        parts[i] = t.mid(pos, widths[i]).toInt(&ok);
        if (!ok)
            return {};
        pos += widths[i];
    }
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    // Numbers can parse and still be no date: month 13 or hour 24 ends here.
    if (!date.isValid() || !time.isValid())
        return {};
    // Built as local time, to match the toLocalTime() on the writing side.
    return QDateTime(date, time);
}

// Kind and location must be set before LoadSettings, which picks its source by them.
void TUpdater::UseIniStorage(const QString &fileName)
{
    FStorageKind = uskIni;
    FStorageLocation = fileName;
    FRegistry = nullptr;
    LoadSettings();
}

// With uskNone neither LoadSettings nor SaveSettings touches a store; the mode and date in memory
// stay.
void TUpdater::ClearStorage()
{
    FStorageKind = uskNone;
    FStorageLocation.clear();
    FRegistry = nullptr;
}

void TUpdater::LoadSettings()
{
    try {
        if (FStorageKind == uskIni && !FStorageLocation.isEmpty()) {
            // The file is read before the lock is taken, so other users of the fields do not wait
            // for the disk.
            const QString text = QFileInfo::exists(FStorageLocation) ? LoadTextFromFile(FStorageLocation) : QString();
            QMutexLocker lock(&FCriticalSection);
            bool ok = false;
            // The current mode goes in as the fallback, and a text that is no number or out of
            // range leaves FCheckMode alone.
            const int mode = IniReadString(text, IniSection, IniCheckMode, QString::number(FCheckMode)).toInt(&ok);
            if (ok && mode >= ucmEveryStart && mode <= ucmManualOnly)
                FCheckMode = TUpdateCheckMode(mode);
            // The date has no such fallback: a text that does not parse replaces the date in
            // memory with an invalid one.
            FLastSuccessfulCheck = UpdaterDateFromString(IniReadString(text, IniSection, IniLastCheck));
        } else if (FStorageKind == uskRegistry && FRegistry) {
            LoadRegistrySettings();
        }
    } catch (...) {
        // Settings that cannot be read leave the fields as they are.
    }
}

void TUpdater::SaveSettings()
{
    try {
        // Both values are copied under one lock so that they belong together; the slow writing
        // happens after the unlock.
        QMutexLocker lock(&FCriticalSection);
        const TUpdateCheckMode mode = FCheckMode;
        const QString last = UpdaterDateToString(FLastSuccessfulCheck);
        lock.unlock();
        if (FStorageKind == uskIni && !FStorageLocation.isEmpty()) {
            // Loading fills in the file's text type and saving hands it back, so an existing file
            // keeps its type; a new one starts as fttAnsi.
            TFileTextType type = fttAnsi;
            QString text;
            if (QFileInfo::exists(FStorageLocation))
                text = LoadTextFromFile(FStorageLocation, type);
            text = IniWriteString(text, IniSection, IniCheckMode, QString::number(mode));
            text = IniWriteString(text, IniSection, IniLastCheck, last);
            SaveTextToFile(FStorageLocation, text, type);
        } else if (FStorageKind == uskRegistry && FRegistry) {
            SaveRegistrySettings(mode, last);
        }
    } catch (...) {
        // Settings that cannot be written are ignored.
    }
}

// Keeps a bare pointer to the registry, which must outlive its use here, until ClearStorage or
// UseIniStorage drops it.
void TUpdater::UseRegistryStorage(IRegistry &registry, const QString &key)
{
    FStorageKind = uskRegistry;
    FStorageLocation = key;
    FRegistry = &registry;
    LoadSettings();
}

// Relies on LoadSettings having checked FRegistry and on its catch for exceptions. Without the key
// both fields stay as they are.
void TUpdater::LoadRegistrySettings()
{
    const std::unique_ptr<IRegistryKey> key = FRegistry->OpenKey(FStorageLocation, false);
    if (!key)
        return;
    QMutexLocker lock(&FCriticalSection);
    if (const auto mode = key->ReadDWord(RegCheckMode); mode && *mode <= ucmManualOnly)
        FCheckMode = TUpdateCheckMode(*mode);
    // A missing value keeps the date in memory; one that is there but cannot be read counts as
    // empty and makes the date invalid.
    if (key->ValueExists(RegLastCheck))
        FLastSuccessfulCheck = UpdaterDateFromString(key->ReadString(RegLastCheck).value_or(QString()));
}

// Takes no lock, as SaveSettings passes copies it made under the lock.
void TUpdater::SaveRegistrySettings(TUpdateCheckMode mode, const QString &lastSuccessfulCheck)
{
    const std::unique_ptr<IRegistryKey> key = FRegistry->OpenKey(FStorageLocation, true);
    if (!key)
        return;
    // Declared after key and so destroyed before it, while the key it refers to still exists.
    TRegistryUpdate update(*key);
    key->WriteDWord(RegCheckMode, quint32(mode));
    key->WriteString(RegLastCheck, lastSuccessfulCheck);
}
