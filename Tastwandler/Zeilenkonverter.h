#pragma once
// The converter's text work without any window: line width input, cleaning up a
// text and breaking it into the lines of a training file.
#include <QString>
#include <QStringList>
#include <optional>

constexpr int MinZeilenbreite = 5;

// Line width typed by the user: first word, at most three characters, the
// Delphi integer syntax ("$" for hexadecimal). std::nullopt means invalid.
std::optional<int> ZeilenbreiteAuswerten(const QString &eingabe);

// Removes leading and trailing characters of code 32 or less.
QString SteuerzeichenTrimmen(const QString &text);
// True when text holds at least one character above code 32.
bool HatInhalt(const QString &text);

// The training file lines: title, then the pieces of at most breite characters,
// each twice when verdoppelnS. Empty when text has nothing above code 32.
QStringList ZeilenUmwandeln(const QString &text, int breite, const QString &titel, bool verdoppelnS);

// The same lines as one text, each followed by CR LF; empty when the list is.
QString ZeilenUmwandelnText(const QString &text, int breite, const QString &titel, bool verdoppelnS);
// As above; takes over text, whose memory goes as soon as the result is made.
QString ZeilenUmwandelnText(QString &&text, int breite, const QString &titel, bool verdoppelnS);

// „ and “ become ", … becomes three full stops; nothing else changes.
QString SonderzeichenErsetzen(const QString &text);
// As above, in the memory of text where it is not shared.
QString SonderzeichenErsetzen(QString &&text);

// Every CR LF becomes one space, trailing characters of code 32 or less are
// removed and one CR LF is appended.
QString ZeilenwechselEntfernen(const QString &text);
