// Registry files: reading never fails, and what was read survives writing and reading again.
#include "RegistryData.h"

#include <cstdint>
#include <cstdlib>

// Parses the input, serializes the result under a key path, parses that again and compares both
// value lists. The raw input is never compared, so whatever the first Parse drops or changes is no
// error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TRegKeyData first = TRegKeyData::Parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const TRegKeyData second = TRegKeyData::Parse(first.Serialize(QStringLiteral("Software\\Tastwerk")));
    if (first.Values().size() != second.Values().size())
        std::abort();
    // Comparing by index means the order must survive too.
    for (qsizetype i = 0; i < first.Values().size(); ++i) {
        const TRegValue &a = first.Values()[i];
        const TRegValue &b = second.Values()[i];
        if (a.Name != b.Name || a.Type != b.Type || a.DWord != b.DWord || a.Text != b.Text)
            std::abort();
    }
    return 0;
}
