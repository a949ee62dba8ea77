#pragma once
// Reading and writing text files in every encoding the programs meet.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "KwRtfRef.h"

class QFile;
class QIODevice;
class TAtomicFile;

enum TFileTextType : std::uint8_t {
    fttNone = 0,
    fttAnsi = 1,
    fttUnicode = 2,
    fttRtf = 3,
    fttUtf8 = 4,
    fttUtf8Bom = 5,
};

// Name of the kind as written in the source ("fttUtf8", ...).
QString FileTextTypeName(TFileTextType t);

// Raised by the reading and writing routines; message() is the German text shown to the user.
class ETextFileError : public std::runtime_error
{
public:
    explicit ETextFileError(const QString &message);
    QString message() const { return FMessage; }

private:
    QString FMessage;
};

TFileTextType FileTextType(const QString &fileName);
// FileTextType without its last step, the check of the whole file: fttUtf8 here
// means the file is fttUtf8 if it is strict UTF-8 with at least one multi-byte
// character, and fttAnsi otherwise.
TFileTextType FileTextTypeFromSample(const QString &fileName);

QString LoadTextFromFile(const QString &fileName);
QString LoadTextFromFile(const QString &fileName, TFileTextType &textType);
// Refuses a file larger than maxBytes (ETextFileError saying so) before reading it.
QString LoadTextFromFile(const QString &fileName, TFileTextType &textType, qint64 maxBytes);
QString LoadUtf8OrAnsi(const QString &fileName);

// The font matters only for fttRtf; std::nullopt means no font. The file is replaced
// atomically (KwAtomicFile.h): a failure leaves the old file as it was.
void SaveTextToFile(const QString &fileName, const QString &text, TFileTextType textType,
                    const std::optional<TRtfFont> &font = std::nullopt);

bool HasHighByte(const char *data, qsizetype size);
inline bool HasHighByte(const QByteArray &bytes)
{
    return HasHighByte(bytes.constData(), bytes.size());
}

// Checks the device from its current position to its end as strict UTF-8.
bool IsUtf8Stream(QIODevice &stream, bool &sawMultiByte);

// Strict UTF-8 check of a buffer; the same state machine as IsUtf8Stream.
class TUtf8Checker
{
public:
    // Feeds a block; returns false at the first invalid byte (and stays false).
    bool Feed(const char *data, qsizetype size);
    // True when every block was valid and no sequence is cut off.
    bool Finish() const { return FValid && FPending == 0; }
    bool SawMultiByte() const { return FSawMultiByte; }

private:
    int FPending = 0;
    std::uint32_t FCode = 0;
    std::uint32_t FMin = 0;
    bool FValid = true;
    bool FSawMultiByte = false;
};

// Windows-1252, the code page that stands for "ANSI".
QString DecodeAnsi(const QByteArray &bytes);
QByteArray EncodeAnsi(const QString &text);

// Large files piece by piece, for callers that convert a text without holding it
// whole. ReadFileBlocks hands the raw bytes to sink block by block until sink
// returns false; TTextFileWriter writes bytes as SaveTextToFile would in one go, into a
// temporary file that replaces the target only at Close (dropped when Close is never reached).
// Both raise ETextFileError.
void ReadFileBlocks(const QString &fileName, const std::function<bool(const char *, qsizetype)> &sink);

class TTextFileWriter
{
public:
    explicit TTextFileWriter(const QString &fileName);
    ~TTextFileWriter();
    void Write(QByteArrayView bytes);
    void Close();

private:
    std::unique_ptr<TAtomicFile> FFile;
};
