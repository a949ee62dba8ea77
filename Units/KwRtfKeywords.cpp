/*
 * Maps the name of an RTF control word to what the reader should do with it. A constant list holds
 * name, kind and value, and a small hash table over it is built on the first lookup and only read
 * afterwards. To support another word, adding a line to the list is enough as long as its kind
 * exists.
 */
#include "KwRtfKeywords.h"

#include <algorithm>
#include <iterator>

namespace {

// clang-format off: grouped by kind, several to a line
constexpr TRtfKeyword Keywords[] = {
    {"par", rkPar, 0},
    {"sect", rkPar, 0},
    {"page", rkPar, 0},
    {"line", rkLine, 0},
    {"tab", rkTab, 0},
    {"cell", rkCell, 0},
    {"nestcell", rkCell, 0},
    {"row", rkRow, 0},
    {"nestrow", rkRow, 0},
    {"emdash", rkChar, 0x2014},
    {"endash", rkChar, 0x2013},
    {"emspace", rkChar, 0x2003},
    {"enspace", rkChar, 0x2002},
    {"qmspace", rkChar, 0x2005},
    {"bullet", rkChar, 0x2022},
    {"lquote", rkChar, 0x2018},
    {"rquote", rkChar, 0x2019},
    {"ldblquote", rkChar, 0x201C},
    {"rdblquote", rkChar, 0x201D},
    {"zwj", rkChar, 0x200D},
    {"zwnj", rkChar, 0x200C},
    {"zwbo", rkChar, 0x200B},
    {"ltrmark", rkChar, 0x200E},
    {"rtlmark", rkChar, 0x200F},
    {"u", rkU, 0},
    {"uc", rkUc, 0},
    {"bin", rkBin, 0},
    {"ansicpg", rkAnsiCpg, 0},
    {"ansi", rkCharsetCp, 1252},
    {"mac", rkCharsetCp, 10000},
    {"pc", rkCharsetCp, 437},
    {"pca", rkCharsetCp, 850},
    {"deff", rkDeff, 0},
    {"f", rkF, 0},
    {"fcharset", rkFcharset, 0},
    {"cpg", rkCpg, 0},
    {"plain", rkPlain, 0},
    {"fonttbl", rkFontTable, 0},
    // Tables, document properties, pictures, objects, page furniture, field codes,
    // list numbering (a rich edit keeps bullets and numbers out of the text) and
    // other destinations whose text does not belong to the document's text.
    {"colortbl", rkSkipDest, 0},
    {"stylesheet", rkSkipDest, 0},
    {"info", rkSkipDest, 0},
    {"pict", rkSkipDest, 0},
    {"object", rkSkipDest, 0},
    {"nonshppict", rkSkipDest, 0},
    {"header", rkSkipDest, 0},
    {"headerl", rkSkipDest, 0},
    {"headerr", rkSkipDest, 0},
    {"headerf", rkSkipDest, 0},
    {"footer", rkSkipDest, 0},
    {"footerl", rkSkipDest, 0},
    {"footerr", rkSkipDest, 0},
    {"footerf", rkSkipDest, 0},
    {"footnote", rkSkipDest, 0},
    {"annotation", rkSkipDest, 0},
    {"atnid", rkSkipDest, 0},
    {"atnauthor", rkSkipDest, 0},
    {"fldinst", rkSkipDest, 0},
    {"xe", rkSkipDest, 0},
    {"tc", rkSkipDest, 0},
    {"txe", rkSkipDest, 0},
    {"rxe", rkSkipDest, 0},
    {"pn", rkSkipDest, 0},
    {"pntext", rkSkipDest, 0},
    {"listtext", rkSkipDest, 0},
    {"listtable", rkSkipDest, 0},
    {"listoverridetable", rkSkipDest, 0},
    {"revtbl", rkSkipDest, 0},
    {"rsidtbl", rkSkipDest, 0},
    {"pgdsctbl", rkSkipDest, 0},
    {"filetbl", rkSkipDest, 0},
    {"template", rkSkipDest, 0},
    {"docvar", rkSkipDest, 0},
    {"themedata", rkSkipDest, 0},
    {"datastore", rkSkipDest, 0},
    {"colorschememapping", rkSkipDest, 0},
    {"latentstyles", rkSkipDest, 0},
    {"ftnsep", rkSkipDest, 0},
    {"ftnsepc", rkSkipDest, 0},
    {"ftncn", rkSkipDest, 0},
    {"aftnsep", rkSkipDest, 0},
    {"aftnsepc", rkSkipDest, 0},
    {"aftncn", rkSkipDest, 0},
    {"shpinst", rkSkipDest, 0},
    {"bkmkstart", rkSkipDest, 0},
    {"bkmkend", rkSkipDest, 0},
    {"generator", rkSkipDest, 0},
    {"userprops", rkSkipDest, 0},
    {"xmlnstbl", rkSkipDest, 0},
};
// clang-format on

// Open addressing over the keyword names; built once.
class TKeywordTable
{
public:
    // -1 marks a free slot; the others hold an index into Keywords. The list must stay shorter
    // than the 512 slots: with a full table neither this loop nor a search for an unknown name
    // would end.
    TKeywordTable()
    {
        std::fill(std::begin(FSlots), std::end(FSlots), std::int16_t(-1));
        for (int i = 0; i < int(std::size(Keywords)); ++i) {
            unsigned h = Hash(Keywords[i].Name) & Mask;
            // A taken slot sends the entry on to the next one, wrapping at the end: after 511
            // comes (511 + 1) & 511 = 0.
            while (FSlots[h] >= 0)
                h = (h + 1) & Mask;
            FSlots[h] = std::int16_t(i);
        }
    }

    // Starts at the same slot and takes the same steps as the constructor. Entries are never
    // removed, so the first free slot proves that the name is not in the list.
    const TRtfKeyword *Find(std::string_view name) const
    {
        for (unsigned h = Hash(name) & Mask;; h = (h + 1) & Mask) {
            const int i = FSlots[h];
            if (i < 0)
                return nullptr;
            // Different names can share a slot, so the full name decides. Case matters: "par" is
            // found, "Par" is not.
            if (Keywords[i].Name == name)
                return &Keywords[i];
        }
    }

private:
    // Must be a power of two minus one, because "& Mask" stands in for a modulo.
    static constexpr unsigned Mask = 511;
    static unsigned Hash(std::string_view s)
    {
        // Unsigned arithmetic wraps by definition, so long names are no problem. The cast in the
        // loop keeps bytes above 0x7F from being sign-extended.
        unsigned h = 2166136261u;
        for (char c : s)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        // Mask keeps only the low nine bits, so higher ones are mixed into them first.
        return h ^ (h >> 9);
    }
    std::int16_t FSlots[Mask + 1];
};

} // namespace

const TRtfKeyword *FindRtfKeyword(std::string_view name)
{
    // Initialisation of a local static is thread-safe, so the first lookup may come from any
    // thread. The pointer returned leads into the constant list and stays valid.
    static const TKeywordTable table;
    return table.Find(name);
}
