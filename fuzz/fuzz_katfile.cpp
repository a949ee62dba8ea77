// An area file read from arbitrary bytes: no fault, and a folder is only named when it exists.
#include "DatenC.h"
#include "KwTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

// Stores the input in one scratch file reused by each call, reads it with ReadKatFile, then lists
// the folder through TKat. An ETextFileError counts as a valid refusal, while a record that breaks
// its rules aborts, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const bool made = QDir().mkpath(dir.filePath(QStringLiteral("Basis/Teil")));
    static const QString path = dir.filePath(QStringLiteral("a.kat"));
    (void)made;
    {
        // The inner scope closes the file, which flushes its bytes before ReadKatFile opens the
        // same path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        const TKatRec r = ReadKatFile(path);
        if (r.Filename != path)
            std::abort();
        if (!r.Path.isEmpty() && (!r.Path.endsWith(u'/') || !QFileInfo(r.Path).isDir()))
            std::abort();
    } catch (const ETextFileError &) {
    }
    TKat k(dir.path(), QStringLiteral("*.kat"));
    for (int i = 0; i < k.Count(); ++i)
        if (k.Get(i).Titel.isEmpty() || k.Get(i).Path.isEmpty())
            std::abort();
    return 0;
}
