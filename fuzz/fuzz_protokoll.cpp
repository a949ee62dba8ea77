// A training log read back to continue a run: any earlier file gives entries without line
// breaks, and the next line event saves exactly the entries in the log's code page.
#include "FakeClock.h"
#include "KwTextFile.h"
#include "ProtokollC.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("ich_Bereich_Titel.pro"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TFakeClock clock;
    TProtokoll log(clock);
    TProtokollAngaben a;
    a.Dateiname = path;
    a.Zeile = 1;
    a.Zeilen = 2;
    a.ZeilenText = QStringLiteral("Text");
    log.Schreiben(ptFortsetzen, a);
    const QStringList &e = log.Eintraege();
    if (e.isEmpty() || !e.last().startsWith(u'\r'))
        std::abort();
    for (qsizetype i = 0; i + 1 < e.size(); ++i)
        if (e[i].contains(u'\r') || e[i].contains(u'\n'))
            std::abort();
    log.Schreiben(ptRichtig, a);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != EncodeAnsi(log.Text()))
        std::abort();
    return 0;
}
