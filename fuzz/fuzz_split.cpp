// The line analysis and the spelling on any text, with the shipped table loaded once.
// The first byte chooses how the rest is read: even as UTF-8, odd as raw UTF-16 (which also
// brings lone surrogates).
#include "../tests/support/ShippedTable.h"
#include "BuchstabierenC.h"
#include "VorlageC.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// The text with every line break (CR LF, CR or LF) as one character, as positions count them.
QString EinZeichenProUmbruch(const QString &s)
{
    QString r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
            ++i;
        r += (s[i] == u'\r' || s[i] == u'\n') ? QChar(u'\n') : s[i];
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A fresh analyser per input over a copy of the table read once: what an input allocates
    // it also frees, so libFuzzer's leak check stays quiet and fast.
    static const std::unique_ptr<TSpracheCharText> tabelle = GelieferteTabelle();
    TVorlage vorlage(std::make_unique<TSpracheCharText>(*tabelle));
    if (size == 0)
        return 0;
    QString text;
    if (data[0] % 2 == 0)
        text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    else
        text = QString(reinterpret_cast<const QChar *>(data + 1), qsizetype((size - 1) / 2));

    vorlage.Split(text);
    const QString gesprochen = vorlage.GetSprichSlStr();
    if (gesprochen.endsWith(u' '))
        std::abort();

    // Every word of text stands where its positions say.
    const QString flach = EinZeichenProUmbruch(text);
    for (const TVorlageWortRec &w : vorlage.Wort) {
        if (w.Teile.empty())
            std::abort();
        if (w.Teile.front().Typ == wtZeilenschaltung || w.Teile.front().Typ == wtLeerzeile)
            continue;
        QString teile;
        for (const TVorlageWortTeileRec &t : w.Teile)
            teile += t.Text;
        if (w.ReSelStart < 0 || flach.mid(w.ReSelStart, w.ReSelLength) != teile)
            std::abort();
    }

    if (size <= 4096)
        GetBuchstabierenText(text);
    return 0;
}
