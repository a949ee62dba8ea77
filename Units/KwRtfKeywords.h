#pragma once
// The RTF control words the reader acts on; all others are read over.
#include <cstdint>
#include <string_view>

enum TRtfKind : std::uint8_t {
    rkNone,
    rkPar,  // paragraph mark: \par, \sect, \page
    rkLine, // line break inside a paragraph
    rkTab,
    rkCell,
    rkRow,
    rkChar, // a fixed character
    rkU,
    rkUc,
    rkBin,
    rkAnsiCpg,
    rkCharsetCp, // \ansi, \mac, \pc, \pca: code page in value
    rkDeff,
    rkF,
    rkFcharset,
    rkCpg,
    rkPlain,
    rkFontTable,
    rkSkipDest, // destination whose content is not part of the text
};

struct TRtfKeyword
{
    std::string_view Name;
    TRtfKind Kind;
    int Value;
};

// The control word of that name, or nullptr.
const TRtfKeyword *FindRtfKeyword(std::string_view name);
