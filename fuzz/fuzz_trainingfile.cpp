// A training file read from arbitrary bytes must load without fault and keep its invariants.
#include "DatenC.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

// Stores the input as a training file, loads it through TDatei and checks the result. A title must
// be present exactly when there are entries, and each entry needs both A and B.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("t.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TDatei d(path, QStringLiteral("/mp3/"));
    if ((d.Count() == 0) != d.Titel.isEmpty() || d.OriginalCount < 0 || d.Filename != path)
        std::abort();
    for (int i = 0; i < d.Count(); ++i) {
        const TDateiRec r = d.Get(i);
        if (r.A.isEmpty() || r.B.isEmpty())
            std::abort();
        // An entry may have no MP3 name, but one that is set must start with the folder given to
        // the constructor.
        if (!r.Mp3Filename.isEmpty() && !r.Mp3Filename.startsWith(QStringLiteral("/mp3/")))
            std::abort();
    }
    return 0;
}
