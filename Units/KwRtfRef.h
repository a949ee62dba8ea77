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

// Plain text of the document; paragraphs and line breaks become "\r\n"
// as the rich-edit control gave them. Never throws, never reads out of bounds.
QString RtfToPlainText(const QByteArray &rtf);

// A complete RTF document holding text in font (Arial 10 when absent).
QByteArray PlainTextToRtf(const QString &text, const std::optional<TRtfFont> &font = std::nullopt);
