// RememberFiles.txt from arbitrary bytes; "%D" in the input stands for a folder holding a.txt
// and b.txt. What was loaded must save and load back unchanged.
#include "RememberFilesC.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString store = dir.filePath(QStringLiteral("RememberFiles.txt"));
    static const QString copy = dir.filePath(QStringLiteral("Kopie.txt"));
    static const bool made = [] {
        for (const char *name : {"a.txt", "b.txt"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            if (!f.open(QIODevice::WriteOnly))
                return false;
        }
        return true;
    }();
    if (!made)
        return 0;
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bytes.replace("%D", QFile::encodeName(dir.path()));
    {
        QFile f(store);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    TRememberFiles r(store);
    if (!r.Load() || r.Changed())
        return 0;
    for (int i = 0; i < r.Count(); ++i) {
        const TRememberFileItem *item = r.Items(i);
        if (item->Line < 1 || r.FindItem(item->Filename) != item)
            std::abort();
    }
    // Force a write of the same entries to a second file and read it back.
    QFile::remove(copy);
    r.SetFilename(copy);
    r.Add(dir.filePath(QStringLiteral("a.txt")), 99999);
    const int a = r.Find(dir.filePath(QStringLiteral("a.txt")));
    if (!r.Save())
        std::abort();
    TRememberFiles back(copy);
    if (!back.Load() || back.Count() != r.Count() || a != 99999)
        std::abort();
    for (int i = 0; i < r.Count(); ++i)
        if (back.Items(i)->Filename != r.Items(i)->Filename || back.Items(i)->Line != r.Items(i)->Line)
            std::abort();
    return 0;
}
