// A training log taken into the statistics: any bytes give runs whose attempts add up
// (wrong keystrokes never more than keystrokes, every attempt at least its Enter).
#include "ProtokollImportC.h"

#include <QStringDecoder>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *kodierung : {"UTF-8", "windows-1252"}) {
        QStringDecoder decoder(kodierung);
        const QString text = decoder.decode(bytes);
        for (const TImportLauf &lauf : ProtokollLesen(text)) {
            if (lauf.Zeilen.isEmpty() || !lauf.Kopf.Beginn.isValid())
                std::abort();
            for (const TZeilenVersuch &v : lauf.Zeilen)
                if (v.Anschlaege < 1 || v.FalscheAnschlaege < 0 || v.FalscheAnschlaege > v.Anschlaege ||
                    v.FalscheEnter < 0 || v.TippMs != 0)
                    std::abort();
        }
    }
    return 0;
}
