// RTF reader on arbitrary bytes: bounded output, and what the writer makes of the
// text must read back to the same text (line breaks as "\r\n").
#include <cstdint>
#include <cstdlib>

#include "KwRtfRef.h"

namespace {

QString withCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = RtfToPlainText(rtf);
    if (text.size() > rtf.size())
        std::abort();
    if (RtfToPlainText(PlainTextToRtf(text)) != withCrLf(text))
        std::abort();
    return 0;
}
