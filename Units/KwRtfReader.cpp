/*
 * Turns RTF bytes into plain text in one forward pass. Run copies stretches of ordinary characters
 * itself and sends braces to OpenGroup and CloseGroup and backslashes to ControlWord, which passes
 * on to ControlSymbol or Keyword. A stack of groups carries font, character table, fallback count
 * and destination, so closing a brace brings back the outer settings. Fallback and overflow
 * counters, kept outside the stack, decide whether input is swallowed. The output buffer is sized
 * once at the start, and all writing relies on that.
 */
#include "KwRtfReader.h"

#include "KwCodePages.h"
#include "KwMemory.h"
#include "KwRtfKeywords.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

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

// Setting bit 0x20 folds upper case onto lower case: 'P' (0x50) becomes 'p' (0x70). Bytes from
// 0x80 up stay above 'z'.
inline bool IsLetter(unsigned char c)
{
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}
inline bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

inline int HexValue(unsigned char c)
{
    if (IsDigit(c))
        return c - '0';
    c |= 0x20;
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

// Digits are added only while the number is below this limit, so it stays under ten times the
// limit and cannot overflow 64 bits. Further digits are read but ignored.
constexpr std::int64_t ParamLimit = 1'000'000'000'000LL;

} // namespace

// Keeps pointers into the caller's bytes and no copy, so the array must stay alive and unchanged
// until Run is done.
TRtfReader::TRtfReader(const QByteArray &rtf)
    : FBegin(reinterpret_cast<const unsigned char *>(rtf.constData())), FEnd(FBegin + rtf.size()),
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
    // Must come before the first write, since pages are assigned when they are first touched.
    AdviseHugePages(FOutData, FOut.size() * sizeof(char16_t));
    const unsigned char *p = FBegin;
    while (p < FEnd) {
        unsigned char c = *p;
        if (!Special.Is[c]) {
            TGroup &g = Top();
            g.AtStart = false;
            // Nothing here becomes text, so the whole run is passed over at once.
            if (g.Dest != dNormal || FOverflow > 0) {
                do
                    ++p;
                while (p < FEnd && !Special.Is[*p]);
            } else if (FFallback > 0) {
                --FFallback;
                ++p;
            } else {
                // Only braces and control words change the table, and both end the run, so it can
                // be held in a local.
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
    // The buffer was sized for the input, which can be far longer than its text. Small slack is
    // kept; 1,000,000 units for 100,000 characters exceed 204,096 and are given back.
    if (FOut.capacity() > 2 * FLen + 4096)
        FOut.squeeze();
    return FOut;
}

// Expects p just behind the backslash and returns the first byte not yet used up.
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
    // A minus belongs to the number only if a digit follows; in "\par-" it is text.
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
    // One space ends the control word and is part of it; a second one is text.
    if (p < FEnd && *p == ' ')
        ++p;

    const TRtfKeyword *kw = word.size() <= 32 ? FindRtfKeyword(word) : nullptr;
    const TRtfKind kind = kw ? kw->Kind : rkNone;
    // Comes before the checks for skipped groups, because raw bytes may contain braces that would
    // upset the group count. The length is capped at what is left of the input.
    if (kind == rkBin && hasParam && param > 0)
        p += std::min<std::int64_t>(param, FEnd - p); // binary data, whatever group it is in

    TGroup &g = Top();
    if (g.Dest == dSkip || FOverflow > 0)
        return p;
    g.AtStart = false;
    const int intParam = int(std::clamp<std::int64_t>(param, INT32_MIN, INT32_MAX));
    // Font table entries are collected under the number of the latest \f in the group; the font
    // names themselves are not put out.
    if (g.Dest == dFontTable) {
        if (kind == rkF)
            g.Font = intParam;
        else if (kind == rkFcharset)
            FFonts[g.Font].Charset = intParam;
        else if (kind == rkCpg)
            FFonts[g.Font].CodePage = intParam;
        else if (kind == rkSkipDest)
            g.Dest = dSkip;
        return p;
    }
    // A whole control word counts as one fallback character.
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
        // The input breaks off inside the escape, so reading ends.
        if (FEnd - p < 2)
            return FEnd;
        const int hi = HexValue(p[0]), lo = HexValue(p[1]);
        // p has not moved past the two bytes, so they are read again as ordinary input.
        if (hi < 0 || lo < 0)
            return p;
        p += 2;
        const int v = hi * 16 + lo;
        // For \'e4, v is 14 * 16 + 4 = 228, which is entry 100 of the table for the upper half.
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
    // Tested only after the hex digits are consumed, so that a swallowed \'80 goes as one
    // character and leaves no "80" behind. Symbols without output use up a fallback character too.
    if (g.Dest != dNormal || TakeFallback())
        return p;
    // A backslash at the end of a line is a paragraph mark. With CR LF the LF is then dropped by
    // Run as a control byte.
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
    case rkPar:
        PutBreak(true);
        break;
    case rkLine:
        PutBreak(false);
        break;
    case rkTab:
        Put(u'\t');
        break;
    case rkCell:
        // A paragraph mark right before the end of a cell belongs to the cell.
        if (FLen == FLastParaEnd && FLen >= 2) {
            FLen -= 2;
            FLastParaEnd = -1;
        }
        Put(u'\t');
        // Remembered for \row: "a\cell b\cell\row" has given "a", tab, "b", tab by then, and \row
        // turns the last tab into the line break.
        FLastCellEnd = FLen;
        break;
    case rkRow:
        // Cells are separated by tabs; the last cell's tab gives way to the line break.
        if (FLen == FLastCellEnd && FLen > 0) {
            --FLen;
            FLastCellEnd = -1;
        }
        PutBreak(true);
        break;
    case rkChar:
        Put(char16_t(value));
        break;
    case rkU:
        if (hasParam) {
            PutUnicode(param);
            // The next Uc characters are the substitute for readers without Unicode and must not
            // appear as well.
            FFallback = g.Uc;
        }
        break;
    case rkUc:
        g.Uc = std::max(0, intParam);
        break;
    case rkAnsiCpg:
        SetDocCodePage(intParam);
        break;
    case rkCharsetCp:
        SetDocCodePage(value);
        break;
    case rkDeff:
        FDefFont = intParam;
        // A negative font means "the default one", so only then does the new default change the
        // current table.
        if (g.Font < 0)
            g.Table = TableForFont(-1);
        break;
    case rkF:
        g.Font = intParam;
        g.Table = TableForFont(g.Font);
        break;
    case rkPlain:
        g.Font = -1;
        g.Table = TableForFont(-1);
        break;
    case rkFontTable:
        if (nested)
            g.Dest = dFontTable;
        break;
    case rkSkipDest:
        if (nested)
            g.Dest = dSkip;
        break;
    default:
        break;
    }
}

void TRtfReader::OpenGroup()
{
    // A brace ends the fallback, so swallowing does not reach across a group's border.
    FFallback = 0;
    // Past the depth limit groups are only counted and their content is skipped. The counter pairs
    // the braces, so reading resumes at the right level.
    if (FOverflow > 0 || int(FStack.size()) > MaxDepth) {
        ++FOverflow;
        return;
    }
    // The new group inherits everything from its parent. It is a copy and not a reference, because
    // push_back may move the stack's entries.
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
    // Read before the pop, which discards the entry and thereby brings back the outer font and
    // table.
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

// Has no bounds check; the size chosen in Run is what keeps the write inside the buffer.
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
        // Above 0xFFFF one character takes two units: 128512 (U+1F600) becomes D83D DE00.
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
    // Only paragraph marks are remembered, so a plain line break at the end of a cell or of the
    // document is kept.
    if (paragraph)
        FLastParaEnd = FLen;
}

// Tries the font's own code page, then the one of its charset, then the document's. An unknown
// font or page thus still yields a usable table.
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
    // An unknown code page falls back to 1252, so the table pointer is not null when text is
    // decoded.
    FDocTable = t ? t : CodePageHighTable(1252);
    // Text is decoded with the group's table and not with FDocTable, so the change needs this step
    // to take effect at once.
    Top().Table = TableForFont(Top().Font);
}
