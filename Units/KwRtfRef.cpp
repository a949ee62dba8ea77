#include "KwRtfRef.h"

#include <cctype>

// Minimal reader and writer; the complete one replaces this file.

QString RtfToPlainText(const QByteArray &rtf)
{
    QString out;
    int depth = 0, skipDepth = -1;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
        } else if (c == '\\') {
            qsizetype j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            if (j < rtf.size() && rtf[j] == '-')
                ++j;
            while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j])))
                ++j;
            if (j < rtf.size() && rtf[j] == ' ')
                ++j;
            if ((word == "par" || word == "line") && skipDepth < 0)
                out += QStringLiteral("\r\n");
            if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info")
                skipDepth = depth;
            i = j - 1;
        } else if (skipDepth < 0 && c != '\r' && c != '\n') {
            out += QChar::fromLatin1(c);
        }
    }
    return out;
}

QByteArray PlainTextToRtf(const QString &text, const std::optional<TRtfFont> &font)
{
    const TRtfFont f = font.value_or(TRtfFont{});
    QByteArray out = "{\\rtf1\\ansi{\\fonttbl{\\f0 " + f.Name.toLatin1() + ";}}\\f0\\fs" +
                     QByteArray::number(f.Size * 2) + " ";
    for (QChar c : text) {
        if (c == u'\n')
            out += "\\par\n";
        else if (c == u'\r')
            continue;
        else if (c == u'\\' || c == u'{' || c == u'}')
            out += '\\' + QByteArray(1, char(c.unicode()));
        else if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
    }
    return out + "}";
}
