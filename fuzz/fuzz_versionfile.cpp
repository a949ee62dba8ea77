// The version file from the update server, as the update check reads it: any body yields a
// version or none, and a version that is taken reads back from its own text.
#include "KwIniText.h"
#include "KwVersion.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString value = IniReadString(text, QStringLiteral("Tastwerk"), QStringLiteral("Version")).trimmed();
    TVersion v;
    if (!v.TrySetData(value)) {
        if (!v.IsZero())
            std::abort();
        return 0;
    }
    for (int part : {v.Major(), v.Minor(), v.Patch(), v.Build()})
        if (part < 0 || part > 65535)
            std::abort();
    TVersion again;
    if (!again.TrySetData(v.ToString()) || again.CompareTo(&v) != 0 || v.CompareTo(&again) != 0)
        std::abort();
    const TVersion own(1, 31, 0, 0);
    if (own.CompareTo(&v) != -v.CompareTo(&own))
        std::abort();
    return 0;
}
