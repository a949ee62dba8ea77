// The hand-off key as a second start leaves it, from arbitrary bytes: taking the command
// never faults, and what was taken is gone, so a second look finds nothing.
#include "KwRegistry.h"
#include "LinuxRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString file = dir.filePath(QStringLiteral("Tastwerk.reg"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TLinuxRegistry registry(dir.path());
    TRegistrySettings s;
    ReadRegistrySettings(registry, QStringLiteral("Tastwerk"), s);
    TRegistrySettings again;
    if (ReadRegistrySettings(registry, QStringLiteral("Tastwerk"), again) || !again.IsEmpty())
        std::abort();
    QFile::remove(file);
    return 0;
}
