#pragma once
// Spelling a text with the German spelling alphabet, repeated characters counted.
#include <QLocale>
#include <QString>

// The spelled form: upper-cased character by character in the given locale (ß stays ß),
// repetitions counted, each character replaced by its code word or spoken as itself.
QString GetBuchstabierenText(const QString &Text, const QLocale &locale = QLocale());

// Runs of 2 to 9 equal characters of the counted set written as count and character.
QString WiederholungenKuerzen(const QString &Text);

// The code word of one character with its trailing space, or an empty string.
QString Codewort(QChar c);
