#pragma once
// The values of one registry key and their text form, the registry export syntax:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Tastwerk]
//   "Modus"=dword:00000001
//   "Stimme"="Anna"
//
// Strings with control characters are written as hex(1): (UTF-16LE bytes), as the
// registry editor does. Values of other types are kept as their raw text.
#include "IRegistry.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct TRegValue
{
    QString Name;
    TRegType Type = TRegType::None;
    quint32 DWord = 0;
    QString Text; // the string, or for TRegType::Other the raw data after "="
};

class TRegKeyData
{
public:
    const TRegValue *Find(const QString &name) const;
    void Set(const TRegValue &value); // replaces a value of the same name in place
    bool Remove(const QString &name);
    QStringList Names() const;
    bool IsEmpty() const { return FValues.isEmpty(); }
    const QList<TRegValue> &Values() const { return FValues; }

    // Reads every valid value line; damaged lines are skipped, never fatal.
    static TRegKeyData Parse(const QByteArray &text);
    QByteArray Serialize(const QString &keyPath) const;

private:
    qsizetype IndexOf(const QString &name) const;
    QList<TRegValue> FValues;
};

// Splits "\Software\Tastwerk" into its parts; false for empty parts, "." and "..",
// slashes or control characters, so a key name can never leave the registry folder.
bool SplitRegistryPath(const QString &path, QStringList &parts);

// Value names are written on one line: no control characters.
bool IsValidValueName(const QString &name);
