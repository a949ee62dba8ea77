#pragma once
// Large buffers that a whole file is read or decoded into.
#include <cstddef>

// Asks the kernel to back the buffer with huge pages where it can. A fresh buffer the
// size of a file otherwise costs one page fault per 4 KiB on first touch, which is
// more than the decoding itself. Does nothing for small buffers or elsewhere.
void AdviseHugePages(void *data, std::size_t bytes);
