#include "KwRtfRef.h"

#include "KwCodePages.h"
#include "KwRtfReader.h"

#include <algorithm>

namespace {

const char Hex[] = "0123456789abcdef";

// The Windows-1252 byte of c, or -1 when the code page lacks it.
int AnsiByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    static const char16_t *const high = CodePageHighTable(1252);
    for (int k = 0; k < 32; ++k)
        if (high[k] == c)
            return 0x80 + k;
    return -1;
}

void AppendHexByte(QByteArray &out, int b)
{
    const char esc[4] = {'\\', '\'', Hex[b >> 4], Hex[b & 15]};
    out.append(esc, 4);
}

// One character of text (not a line break) as RTF.
void AppendChar(QByteArray &out, char16_t c)
{
    if (c == u'\\' || c == u'{' || c == u'}') {
        out += '\\';
        out += char(c);
    } else if (c == u'\t') {
        out += "\\tab ";
    } else if (c >= 0x20 && c < 0x80) {
        out += char(c);
    } else if (const int b = AnsiByte(c); b >= 0) {
        AppendHexByte(out, b);
    } else {
        // Signed 16-bit as RTF wants it; a surrogate pair becomes two of these.
        out += "\\u";
        out += QByteArray::number(int(std::int16_t(c)));
        out += '?';
    }
}

} // namespace

QString RtfToPlainText(const QByteArray &rtf)
{
    return TRtfReader(rtf).Run();
}

QByteArray PlainTextToRtf(const QString &text, const std::optional<TRtfFont> &font)
{
    const TRtfFont f = font.value_or(TRtfFont{});
    QString name = f.Name;
    name.remove(u';').remove(u'\r').remove(u'\n'); // ';' ends the name in the font table
    if (name.trimmed().isEmpty())
        name = TRtfFont{}.Name;
    const int halfPoints = std::clamp(f.Size, 1, 1638) * 2;

    QByteArray out;
    out.reserve(text.size() + text.size() / 8 + 256);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    for (QChar c : std::as_const(name))
        AppendChar(out, c.unicode());
    out += ";}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs";
    out += QByteArray::number(halfPoints);
    if (f.Bold)
        out += "\\b";
    if (f.Italic)
        out += "\\i";
    if (f.Underline)
        out += "\\ul";
    if (f.StrikeOut)
        out += "\\strike";
    out += ' ';

    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                ++i;
            out += "\\par\r\n";
        } else {
            AppendChar(out, c);
        }
    }
    // Every paragraph ends with its mark, the last one too, as rich edits write it.
    out += "\\par\r\n}\r\n";
    return out;
}
