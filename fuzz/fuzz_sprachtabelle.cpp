// The character speech table reader on any file content, then every kind of lookup.
#include "SpracheCharTextC.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

// Saves the input as a table file, loads it into a TSpracheCharText and runs lookups over it.
// Aborts on a spoken text ending in a space, or on a table entry that is empty or still holds the
// separator '|'.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("SpracheCharText.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    // A new table for each input, so no entries carry over and a crash can be repeated from its
    // input alone.
    TSpracheCharText tabelle;
    tabelle.Filename = path;
    tabelle.LoadListe();

    // Every printable ASCII character and a few others, with every Zusatz.
    QString alle;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        alle += QChar(c);
    alle += QStringLiteral("ßäöü€§„“–…\u00a0");
    for (int zusatz = -1; zusatz <= 7; ++zusatz) {
        const QString s = tabelle.FindCharStr(alle, zusatz);
        if (s.endsWith(u' '))
            std::abort();
    }
    // The results are dropped: these calls only have to return without fault, also for the
    // negative flag.
    for (int flag = -1; flag <= 8; ++flag) {
        tabelle.GetZeilenschaltung(flag);
        tabelle.GetLeerzeile(flag);
        tabelle.GetAkzent(flag);
        tabelle.GetSonstiges(flag);
    }
    for (int i = 0; i < tabelle.Count(); ++i) {
        for (const QString &e : tabelle.Get(i).E)
            if (e.isEmpty() || e.contains(u'|'))
                std::abort();
    }
    return 0;
}
