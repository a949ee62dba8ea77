#pragma once
// Whole files read for KwTextFile: straight into the result where the encoding allows,
// block by block otherwise, so that a file's bytes are not held in full beside its text.
// Failures raise ETextFileError with a German reason.
#include <QByteArray>
#include <QString>

class QFile;

// Characters of the bytes 0x80..0xFF in Windows-1252, the code page standing for "ANSI".
const char16_t *AnsiHighTable();
void DecodeAnsiInto(char16_t *dest, const unsigned char *bytes, qsizetype count);

// Opens f's file for reading if it is a regular file of at most maxBytes (no limit when
// negative); never blocks on a FIFO or a device. Returns the German reason when it cannot.
QString OeffnenZumLesen(QFile &f, qint64 maxBytes = -1);
// OeffnenZumLesen without a limit, raising ETextFileError with the reason.
void OpenForReading(QFile &f);
// "16 MB", "64 KB".
QString GroesseText(qint64 bytes);
// Reads from the current position into dest, at most max bytes; returns the count.
qsizetype ReadInto(QFile &f, char *dest, qsizetype max);
// The rest of the file in one allocation of its size.
QByteArray ReadRest(QFile &f);
QByteArray ReadWholeFile(const QString &fileName);

// UTF-16, little-endian unless a mark says otherwise; the mark is not part of the text.
QString LoadUtf16File(const QString &fileName);
QString LoadAnsiFile(const QString &fileName);
// UTF-8 from the current position: strict gives up (false) at the first invalid sequence,
// otherwise invalid bytes become replacement characters. sawMultiByte, when given, tells
// whether a byte of 0x80 or more occurred (strict only).
bool DecodeUtf8Rest(QFile &f, bool strict, QString &out, bool *sawMultiByte = nullptr);
