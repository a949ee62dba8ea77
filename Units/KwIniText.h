#pragma once
// Reading and changing INI text ("[Section]" lines and "Key=Value" lines).
// Section and key names compare ignoring case, as Windows profile files do.
#include <QString>

QString IniReadString(const QString &text, const QString &section, const QString &key,
                      const QString &defaultValue = QString());
// Returns the text with the key set, adding the section or the key where missing.
QString IniWriteString(const QString &text, const QString &section, const QString &key, const QString &value);
