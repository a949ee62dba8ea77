#pragma once
// Single-byte Windows code pages for ANSI text and RTF documents.
#include <cstdint>

// The characters of the bytes 0x80..0xFF of a single-byte code page (437, 850, 874,
// 1250-1258, 10000), or nullptr for a code page we do not know. Bytes the code page
// leaves undefined stand for the character of the same number, as Windows decodes them.
const char16_t *CodePageHighTable(int codePage);

// Code page of an RTF font charset (\fcharsetN); 0 when the charset names no
// single-byte code page of its own (default, symbol, multi-byte ones).
int CodePageOfCharset(int charset);
