#include "KwRtfReader.h"

#include "KwCodePages.h"
#include "KwMemory.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

enum TKind : std::uint8_t {
    kNone,
    kPar,       // paragraph mark: \par, \sect, \page
    kLine,      // line break inside a paragraph
    kTab,
    kCell,
    kRow,
    kChar,      // a fixed character
    kU,
    kUc,
    kBin,
    kAnsiCpg,
    kCharsetCp, // \ansi, \mac, \pc, \pca: code page in value
    kDeff,
    kF,
    kFcharset,
    kCpg,
    kPlain,
    kFontTable,
    kSkipDest,  // destination whose content is not part of the text
};

struct TKeyword
{
    std::string_view Name;
    TKind Kind;
    int Value;
};

constexpr TKeyword Keywords[] = {
    {"par", kPar, 0}, {"sect", kPar, 0}, {"page", kPar, 0}, {"line", kLine, 0},
    {"tab", kTab, 0}, {"cell", kCell, 0}, {"nestcell", kCell, 0}, {"row", kRow, 0},
    {"nestrow", kRow, 0},
    {"emdash", kChar, 0x2014}, {"endash", kChar, 0x2013}, {"emspace", kChar, 0x2003},
    {"enspace", kChar, 0x2002}, {"qmspace", kChar, 0x2005}, {"bullet", kChar, 0x2022},
    {"lquote", kChar, 0x2018}, {"rquote", kChar, 0x2019}, {"ldblquote", kChar, 0x201C},
    {"rdblquote", kChar, 0x201D}, {"zwj", kChar, 0x200D}, {"zwnj", kChar, 0x200C},
    {"zwbo", kChar, 0x200B}, {"ltrmark", kChar, 0x200E}, {"rtlmark", kChar, 0x200F},
    {"u", kU, 0}, {"uc", kUc, 0}, {"bin", kBin, 0},
    {"ansicpg", kAnsiCpg, 0}, {"ansi", kCharsetCp, 1252}, {"mac", kCharsetCp, 10000},
    {"pc", kCharsetCp, 437}, {"pca", kCharsetCp, 850},
    {"deff", kDeff, 0}, {"f", kF, 0}, {"fcharset", kFcharset, 0}, {"cpg", kCpg, 0},
    {"plain", kPlain, 0}, {"fonttbl", kFontTable, 0},
    // Tables, document properties, pictures, objects, page furniture, field codes,
    // list numbering (a rich edit keeps bullets and numbers out of the text) and
    // other destinations whose text does not belong to the document's text.
    {"colortbl", kSkipDest, 0}, {"stylesheet", kSkipDest, 0}, {"info", kSkipDest, 0},
    {"pict", kSkipDest, 0}, {"object", kSkipDest, 0}, {"nonshppict", kSkipDest, 0},
    {"header", kSkipDest, 0}, {"headerl", kSkipDest, 0}, {"headerr", kSkipDest, 0},
    {"headerf", kSkipDest, 0}, {"footer", kSkipDest, 0}, {"footerl", kSkipDest, 0},
    {"footerr", kSkipDest, 0}, {"footerf", kSkipDest, 0}, {"footnote", kSkipDest, 0},
    {"annotation", kSkipDest, 0}, {"atnid", kSkipDest, 0}, {"atnauthor", kSkipDest, 0},
    {"fldinst", kSkipDest, 0}, {"xe", kSkipDest, 0}, {"tc", kSkipDest, 0},
    {"txe", kSkipDest, 0}, {"rxe", kSkipDest, 0}, {"pn", kSkipDest, 0},
    {"pntext", kSkipDest, 0}, {"listtext", kSkipDest, 0}, {"listtable", kSkipDest, 0},
    {"listoverridetable", kSkipDest, 0}, {"revtbl", kSkipDest, 0}, {"rsidtbl", kSkipDest, 0},
    {"pgdsctbl", kSkipDest, 0}, {"filetbl", kSkipDest, 0}, {"template", kSkipDest, 0},
    {"docvar", kSkipDest, 0}, {"themedata", kSkipDest, 0}, {"datastore", kSkipDest, 0},
    {"colorschememapping", kSkipDest, 0}, {"latentstyles", kSkipDest, 0},
    {"ftnsep", kSkipDest, 0}, {"ftnsepc", kSkipDest, 0}, {"ftncn", kSkipDest, 0},
    {"aftnsep", kSkipDest, 0}, {"aftnsepc", kSkipDest, 0}, {"aftncn", kSkipDest, 0},
    {"shpinst", kSkipDest, 0}, {"bkmkstart", kSkipDest, 0}, {"bkmkend", kSkipDest, 0},
    {"generator", kSkipDest, 0}, {"userprops", kSkipDest, 0}, {"xmlnstbl", kSkipDest, 0},
};

// Open addressing over the keyword names; built once.
class TKeywordTable
{
public:
    TKeywordTable()
    {
        std::fill(std::begin(FSlots), std::end(FSlots), std::int16_t(-1));
        for (int i = 0; i < int(std::size(Keywords)); ++i) {
            unsigned h = Hash(Keywords[i].Name) & Mask;
            while (FSlots[h] >= 0)
                h = (h + 1) & Mask;
            FSlots[h] = std::int16_t(i);
        }
    }

    const TKeyword *Find(std::string_view name) const
    {
        for (unsigned h = Hash(name) & Mask;; h = (h + 1) & Mask) {
            const int i = FSlots[h];
            if (i < 0)
                return nullptr;
            if (Keywords[i].Name == name)
                return &Keywords[i];
        }
    }

private:
    static constexpr unsigned Mask = 511;
    static unsigned Hash(std::string_view s)
    {
        unsigned h = 2166136261u;
        for (char c : s)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h ^ (h >> 9);
    }
    std::int16_t FSlots[Mask + 1];
};

const TKeywordTable &KeywordTable()
{
    static const TKeywordTable table;
    return table;
}

// Bytes that end a run of plain text: '\\', '{', '}' and the control characters.
struct TSpecial
{
    bool Is[256] = {};
    constexpr TSpecial()
    {
        for (int c = 0; c < 0x20; ++c)
            Is[c] = true;
        Is[int('\\')] = Is[int('{')] = Is[int('}')] = true;
    }
};
constexpr TSpecial Special;

inline bool IsLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

inline int HexValue(unsigned char c)
{
    if (IsDigit(c))
        return c - '0';
    c |= 0x20;
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

constexpr std::int64_t ParamLimit = 1'000'000'000'000LL;

} // namespace

TRtfReader::TRtfReader(const QByteArray &rtf)
    : FBegin(reinterpret_cast<const unsigned char *>(rtf.constData())),
      FEnd(FBegin + rtf.size()),
      FDocTable(CodePageHighTable(1252))
{
    // The bottom entry stands for "outside the document": nothing there is text.
    FStack.reserve(64);
    FStack.push_back({FDocTable, -1, 1, dSkip, true});
}

QString TRtfReader::Run()
{
    // Every character put out costs at least one byte of input, so this never grows.
    FOut.resize(FEnd - FBegin + 2);
    FOutData = reinterpret_cast<char16_t *>(FOut.data());
    AdviseHugePages(FOutData, FOut.size() * sizeof(char16_t));
    const unsigned char *p = FBegin;
    while (p < FEnd) {
        unsigned char c = *p;
        if (!Special.Is[c]) {
            TGroup &g = Top();
            g.AtStart = false;
            if (g.Dest != dNormal || FOverflow > 0) {
                do
                    ++p;
                while (p < FEnd && !Special.Is[*p]);
            } else if (FFallback > 0) {
                --FFallback;
                ++p;
            } else {
                const char16_t *table = g.Table;
                char16_t *o = FOutData + FLen;
                do {
                    *o++ = c < 0x80 ? char16_t(c) : table[c - 0x80];
                } while (++p < FEnd && !Special.Is[c = *p]);
                FLen = o - FOutData;
            }
            continue;
        }
        ++p;
        switch (c) {
        case '{':
            OpenGroup();
            break;
        case '}':
            if (!CloseGroup())
                p = FEnd;
            break;
        case '\\':
            p = ControlWord(p);
            break;
        case '\t':
            if (Top().Dest == dNormal && FOverflow == 0) {
                Top().AtStart = false;
                if (!TakeFallback())
                    Put(u'\t');
            }
            break;
        default:
            break; // CR, LF, NUL and other control bytes are not text
        }
    }
    // A rich edit's text does not end with the document's last paragraph mark.
    if (FLen == FLastParaEnd && FLen >= 2)
        FLen -= 2;
    FOut.truncate(FLen);
    if (FOut.capacity() > 2 * FLen + 4096)
        FOut.squeeze();
    return FOut;
}

const unsigned char *TRtfReader::ControlWord(const unsigned char *p)
{
    if (p == FEnd)
        return p;
    if (!IsLetter(*p))
        return ControlSymbol(p);
    const unsigned char *name = p;
    while (p < FEnd && IsLetter(*p))
        ++p;
    const std::string_view word(reinterpret_cast<const char *>(name), p - name);
    bool negative = false, hasParam = false;
    std::int64_t param = 0;
    if (p + 1 < FEnd && *p == '-' && IsDigit(p[1])) {
        negative = true;
        ++p;
    }
    while (p < FEnd && IsDigit(*p)) {
        hasParam = true;
        if (param < ParamLimit)
            param = param * 10 + (*p - '0');
        ++p;
    }
    if (negative)
        param = -param;
    if (p < FEnd && *p == ' ')
        ++p;

    const TKeyword *kw = word.size() <= 32 ? KeywordTable().Find(word) : nullptr;
    const TKind kind = kw ? kw->Kind : kNone;
    if (kind == kBin && hasParam && param > 0)
        p += std::min<std::int64_t>(param, FEnd - p); // binary data, whatever group it is in

    TGroup &g = Top();
    if (g.Dest == dSkip || FOverflow > 0)
        return p;
    g.AtStart = false;
    const int intParam = int(std::clamp<std::int64_t>(param, INT32_MIN, INT32_MAX));
    if (g.Dest == dFontTable) {
        if (kind == kF)
            g.Font = intParam;
        else if (kind == kFcharset)
            FFonts[g.Font].Charset = intParam;
        else if (kind == kCpg)
            FFonts[g.Font].CodePage = intParam;
        else if (kind == kSkipDest)
            g.Dest = dSkip;
        return p;
    }
    if (TakeFallback())
        return p;
    Keyword(kind, kw ? kw->Value : 0, hasParam, param);
    return p;
}

const unsigned char *TRtfReader::ControlSymbol(const unsigned char *p)
{
    const unsigned char c = *p++;
    TGroup &g = Top();
    if (g.Dest == dSkip || FOverflow > 0)
        return p;
    const bool atStart = g.AtStart;
    g.AtStart = false;
    if (c == '*') {
        // An optional destination: nothing in it is text for us.
        if (atStart)
            g.Dest = dSkip;
        return p;
    }
    int ch = -1;
    switch (c) {
    case '\'': {
        if (FEnd - p < 2)
            return FEnd;
        const int hi = HexValue(p[0]), lo = HexValue(p[1]);
        if (hi < 0 || lo < 0)
            return p;
        p += 2;
        const int v = hi * 16 + lo;
        ch = v < 0x80 ? v : g.Table[v - 0x80];
        break;
    }
    case '\\':
    case '{':
    case '}':
        ch = c;
        break;
    case '~':
        ch = 0x00A0;
        break;
    case '_':
        ch = 0x2011;
        break;
    default:
        break; // \- optional hyphen and unknown symbols: nothing
    }
    if (g.Dest != dNormal || TakeFallback())
        return p;
    if (c == '\r' || c == '\n')
        PutBreak(true);
    else if (c == '\t')
        Put(u'\t');
    else if (ch >= 0)
        Put(char16_t(ch));
    return p;
}

void TRtfReader::Keyword(int kind, int value, bool hasParam, std::int64_t param)
{
    TGroup &g = Top();
    const int intParam = int(std::clamp<std::int64_t>(param, INT32_MIN, INT32_MAX));
    // Destinations only count inside the document's own group.
    const bool nested = FStack.size() > 2;
    switch (kind) {
    case kPar:
        PutBreak(true);
        break;
    case kLine:
        PutBreak(false);
        break;
    case kTab:
        Put(u'\t');
        break;
    case kCell:
        // A paragraph mark right before the end of a cell belongs to the cell.
        if (FLen == FLastParaEnd && FLen >= 2) {
            FLen -= 2;
            FLastParaEnd = -1;
        }
        Put(u'\t');
        FLastCellEnd = FLen;
        break;
    case kRow:
        // Cells are separated by tabs; the last cell's tab gives way to the line break.
        if (FLen == FLastCellEnd && FLen > 0) {
            --FLen;
            FLastCellEnd = -1;
        }
        PutBreak(true);
        break;
    case kChar:
        Put(char16_t(value));
        break;
    case kU:
        if (hasParam) {
            PutUnicode(param);
            FFallback = g.Uc;
        }
        break;
    case kUc:
        g.Uc = std::max(0, intParam);
        break;
    case kAnsiCpg:
        SetDocCodePage(intParam);
        break;
    case kCharsetCp:
        SetDocCodePage(value);
        break;
    case kDeff:
        FDefFont = intParam;
        if (g.Font < 0)
            g.Table = TableForFont(-1);
        break;
    case kF:
        g.Font = intParam;
        g.Table = TableForFont(g.Font);
        break;
    case kPlain:
        g.Font = -1;
        g.Table = TableForFont(-1);
        break;
    case kFontTable:
        if (nested)
            g.Dest = dFontTable;
        break;
    case kSkipDest:
        if (nested)
            g.Dest = dSkip;
        break;
    default:
        break;
    }
}

void TRtfReader::OpenGroup()
{
    FFallback = 0;
    if (FOverflow > 0 || int(FStack.size()) > MaxDepth) {
        ++FOverflow;
        return;
    }
    TGroup g = Top();
    Top().AtStart = false;
    g.AtStart = true;
    if (FStack.size() == 1)
        g.Dest = dNormal; // the document's own group
    FStack.push_back(g);
}

bool TRtfReader::CloseGroup()
{
    FFallback = 0;
    if (FOverflow > 0) {
        --FOverflow;
        return true;
    }
    if (FStack.size() == 1)
        return true; // a stray brace before the document
    const TDest closed = Top().Dest;
    FStack.pop_back();
    if (FStack.size() == 1)
        return false; // the document ends here; what follows is not read
    // The font table is complete now: fonts chosen before it get their code page.
    if (closed == dFontTable && Top().Dest != dFontTable)
        Top().Table = TableForFont(Top().Font);
    return true;
}

bool TRtfReader::TakeFallback()
{
    if (FFallback <= 0)
        return false;
    --FFallback;
    return true;
}

inline void TRtfReader::Put(char16_t c)
{
    FOutData[FLen++] = c;
}

void TRtfReader::PutUnicode(std::int64_t n)
{
    // Writers give the code unit as a signed 16-bit number; some give the code point.
    if (n < 0)
        n += 0x10000;
    if (n >= 0 && n <= 0xFFFF) {
        Put(char16_t(n));
    } else if (n >= 0x10000 && n <= 0x10FFFF) {
        Put(QChar::highSurrogate(char32_t(n)));
        Put(QChar::lowSurrogate(char32_t(n)));
    } else {
        Put(u'\uFFFD');
    }
}

void TRtfReader::PutBreak(bool paragraph)
{
    Put(u'\r');
    Put(u'\n');
    if (paragraph)
        FLastParaEnd = FLen;
}

const char16_t *TRtfReader::TableForFont(int font) const
{
    const auto it = FFonts.constFind(font < 0 ? FDefFont : font);
    if (it != FFonts.constEnd()) {
        const int cp = it->CodePage ? it->CodePage : CodePageOfCharset(it->Charset);
        if (const char16_t *t = cp ? CodePageHighTable(cp) : nullptr)
            return t;
    }
    return FDocTable;
}

void TRtfReader::SetDocCodePage(int codePage)
{
    const char16_t *t = CodePageHighTable(codePage);
    FDocTable = t ? t : CodePageHighTable(1252);
    Top().Table = TableForFont(Top().Font);
}
