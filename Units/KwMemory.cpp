#include "KwMemory.h"

#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif

void AdviseHugePages(void *data, std::size_t bytes)
{
// Worth it: bench_textfile BM_RtfToPlainText/20 (20 MB of RTF) runs in about 61 ms with the advice
// and 73 ms without (medians of two runs of three each, on a busy machine).
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t Huge = std::uintptr_t(2) << 20;
    if (bytes < 2 * Huge)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + Huge - 1) & ~(Huge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(Huge - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
