#pragma once
// Our own RTF reader and writer: plain text out of an RTF document, and a plain
// text as an RTF document in a given font.
#include <QByteArray>
#include <QString>
#include <optional>

struct TRtfFont
{
    QString Name = QStringLiteral("Arial");
    int Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// Plain text of the document, as a Windows rich edit gives it: paragraph marks, line
// breaks and table rows become "\r\n", cells are separated by tabs, and the document's
// last paragraph mark gives no line break of its own. Code pages from \ansicpg and the
// font table's charsets. Linear in the input; never throws, never reads out of bounds.
QString RtfToPlainText(const QByteArray &rtf);

// A complete RTF document holding text in font (Arial 10 when absent): Windows-1252,
// other characters as \uN, every line break ("\r\n", "\r" or "\n") a paragraph mark.
// RtfToPlainText gives the text back with "\r\n" line breaks.
QByteArray PlainTextToRtf(const QString &text, const std::optional<TRtfFont> &font = std::nullopt);
