/*
 * Breaks a text into words and typed parts, decides after which words speech pauses, and groups
 * the words into chunks for speaking. Split drives this: each line goes through SplitZeile and
 * SplitWort to AddWort, and the chunks are built from the finished word list. Line breaks become
 * words of their own. Positions count every line break as one character, CR LF included.
 */
#include "VorlageC.h"

#include "VorlageZeichen.h"

using namespace VorlageZeichen;

namespace {

bool HasLineBreakPart(const TVorlageWortRec &wort)
{
    for (const TVorlageWortTeileRec &teil : wort.Teile)
        if (teil.Typ == wtZeilenschaltung || teil.Typ == wtLeerzeile)
            return true;
    return false;
}

} // namespace

TVorlage::TVorlage(const QString &programFolder) : FSpracheCharText(std::make_unique<TSpracheCharText>(programFolder))
{
}

// A null table is replaced by an empty one, so lookups need no null check after construction.
TVorlage::TVorlage(std::unique_ptr<TSpracheCharText> table)
    : FSpracheCharText(table ? std::move(table) : std::make_unique<TSpracheCharText>())
{
}

TVorlage::~TVorlage() = default;

void TVorlage::Clear()
{
    Wort.clear();
    FSprachtext.clear();
    SprichSl.clear();
}

void TVorlage::Split(const QString &S)
{
    Clear();
    const qsizetype n = S.size();
    qsizetype pos = 0;
    // The position of the line break before the current line; -1 stands for an imagined break
    // before the first. In "ab", break, "cd" it moves to -1 + 2 + 1 = 2, and "cd" starts at 3.
    int offset = -1;
    bool ersteZeile = true;
    bool vorigeLeerS = false;
    qsizetype vorigeLaenge = 0;
    // A break at the very end of the text opens no further line and so produces no word.
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && S[end] != u'\r' && S[end] != u'\n')
            ++end;
        const QStringView zeile(S.constData() + pos, end - pos);
        if (!ersteZeile)
            offset += int(vorigeLaenge) + 1;

        if (zeile.isEmpty()) {
            TVorlageWortRec wort;
            wort.ReSelStart = offset;
            // An empty line covers the break before it and its own.
            wort.ReSelLength = 2;
            wort.PauseS = true;
            wort.Teile.push_back({QStringLiteral("\r\r"), wtLeerzeile, 0});
            AddWort(std::move(wort));
        } else {
            // After an empty line this break is already covered by that line's two characters, so
            // it gets no word of its own.
            if (!ersteZeile && !vorigeLeerS) {
                TVorlageWortRec wort;
                wort.ReSelStart = offset;
                wort.ReSelLength = 1;
                wort.PauseS = true;
                wort.Teile.push_back({QStringLiteral("\r"), wtZeilenschaltung, 0});
                AddWort(std::move(wort));
            }
            SplitZeile(zeile, offset);
        }

        vorigeLeerS = zeile.isEmpty();
        vorigeLaenge = zeile.size();
        ersteZeile = false;
        if (end < n && S[end] == u'\r' && end + 1 < n && S[end + 1] == u'\n')
            ++end;
        pos = end + 1;
    }
    MakeSprachtexte();
    // Has to run last: it joins the Sprachtext of the words, which AddWort left empty.
    MakeSprichSl();
}

void TVorlage::SplitZeile(QStringView zeile, int offset)
{
    const qsizetype n = zeile.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && zeile[i] == u' ')
            ++i;
        const qsizetype start = i;
        while (i < n && zeile[i] != u' ')
            ++i;
        if (i > start)
            SplitWort(zeile.mid(start, i - start), offset + int(start) + 1);
    }
}

namespace {

// Flag of the first dash of a run, from the characters around it in the padded word.
int StrichZusatz(char16_t prev2, char16_t prev, char16_t next, char16_t next2)
{
    const auto endetFrei = [](char16_t c) { return c == u' ' || IsSatzzeichen(c) || IsSchliessend(c); };
    // The first match wins, so the order matters: a run gives 5, a free-standing dash 1, one
    // between two plain characters 3, one before a digit at the word's start 4, and the rest, such
    // as the dash ending "Haus-", 2.
    if (IsStrich(next))
        return 5;
    if (prev == u' ' && (endetFrei(next) || (next == u'"' && endetFrei(next2))))
        return 1;
    if (next == u' ' && (IsOeffnend(prev) || (prev == u'"' && (prev2 == u' ' || IsOeffnend(prev2)))))
        return 1;
    if (IsSchlicht(prev) && IsSchlicht(next))
        return 3;
    if (prev == u' ' && next >= u'0' && next <= u'9')
        return 4;
    return 2;
}

} // namespace

void TVorlage::SplitWort(QStringView w, int reSelStart)
{
    TVorlageWortRec wort;
    wort.ReSelStart = reSelStart;
    wort.ReSelLength = int(w.size());

    const qsizetype n = w.size();
    // The word reads as if padded with two spaces on each side.
    const auto at = [&](qsizetype i) -> char16_t { return i >= 0 && i < n ? w[i].unicode() : u' '; };

    // The open part is w[teilStart, i); parts are always runs of neighbouring characters.
    TVorlageWortTeileTyp T = wtNone;
    int Z = 0;
    qsizetype teilStart = 0;
    int teilZusatz = 0;
    const auto store = [&](qsizetype end) {
        if (T != wtNone)
            wort.Teile.push_back({w.mid(teilStart, end - teilStart).toString(), T, teilZusatz});
    };
    // Closes the open part at i and opens the next one there. Z follows the flag of the open part.
    const auto start = [&](qsizetype i, TVorlageWortTeileTyp K, int F) {
        store(i);
        teilStart = i;
        teilZusatz = F;
        T = K;
        Z = F;
    };
    const auto quoteZusatz = [](char16_t prev) { return prev == u' ' || IsOeffnend(prev) ? 1 : 2; };

    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = at(i), prev = at(i - 1), next = at(i + 1);
        bool sonstigesS = false;
        if (IsGrenze(c)) {
            // An apostrophe between plain characters, as in "geht's", belongs to the text and does
            // not split the word.
            if (c == u'\'' && IsSchlicht(prev) && IsSchlicht(next)) {
                sonstigesS = true;
            } else if (T == wtGrenze) {
                // In a run of boundary characters the first quote sets the flag for the whole
                // part. For (" the bracket opens it with 0, then the quote raises it to 1 because
                // an opening character precedes it.
                if (c == u'"' && Z == 0) {
                    Z = quoteZusatz(prev);
                    teilZusatz = Z;
                }
            } else {
                start(i, wtGrenze, c == u'"' ? quoteZusatz(prev) : 0);
            }
        } else if (IsSatzzeichen(c)) {
            // Punctuation enclosed by plain characters, as in "3.5", stays in the text part.
            if (IsSchlicht(prev) && IsSchlicht(next))
                sonstigesS = true;
            else if (T != wtSatzzeichen)
                start(i, wtSatzzeichen, 0);
        } else if (IsStrich(c)) {
            // Z is nonzero here only directly after a boundary part holding a quote; the dash then
            // takes over that quote's flag.
            if (T != wtStrich)
                start(i, wtStrich, Z != 0 ? Z : StrichZusatz(at(i - 2), prev, next, at(i + 2)));
        } else {
            sonstigesS = true;
        }
        if (sonstigesS && T != wtText)
            start(i, wtText, 0);
    }
    store(n);
    // The decision looks at the last two parts, so the final one must be stored first.
    wort.PauseS = DecidePause(wort);
    AddWort(std::move(wort));
}

bool TVorlage::DecidePause(const TVorlageWortRec &wort)
{
    const std::size_t n = wort.Teile.size();
    if (n == 0)
        return false;
    const TVorlageWortTeileRec &L = wort.Teile.back();
    if (L.Typ == wtStrich && L.Zusatz == 1)
        return true;
    if (n >= 2) {
        const TVorlageWortTeileRec &davor = wort.Teile[n - 2];
        // Covers a sentence that ends inside quotes or brackets, where the closing character
        // follows the punctuation.
        if (L.Typ == wtGrenze && davor.Typ == wtSatzzeichen)
            return true;
        std::int32_t zahl;
        // "Ende." pauses, but "3." does not, since a full stop after a whole number may be an
        // ordinal. A "." standing alone does not pause either.
        if (L.Text == u"." && !TryStrToInt(davor.Text, zahl))
            return true;
    }
    return L.Typ == wtSatzzeichen && L.Text != u".";
}

void TVorlage::AddWort(TVorlageWortRec &&wort)
{
    wort.Sprachtext.clear();
    Wort.push_back(std::move(wort));
}

// Accepts an optional sign, then decimal digits or hexadecimal ones after "$" or "0x". On failure
// value stays untouched.
bool TVorlage::TryStrToInt(QStringView s, std::int32_t &value)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negativS = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negativS = s[i] == u'-';
        ++i;
    }
    int basis = 10;
    if (i < n && s[i] == u'$') {
        basis = 16;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        basis = 16;
        i += 2;
    }
    if (i >= n)
        return false;
    // Hexadecimal fills all 32 bits (so $FFFFFFFF is -1); decimal stays within the signed range.
    const std::uint64_t grenze = basis == 16 ? 0xFFFFFFFFull : (negativS ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t v = 0;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (basis == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (basis == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return false;
        v = v * std::uint64_t(basis) + std::uint64_t(d);
        // Checking after each digit keeps v within 32 bits, so the next multiplication cannot
        // overflow 64 bits however long the input is.
        if (v > grenze)
            return false;
    }
    const auto bits = std::uint32_t(v);
    // Negating as unsigned lets -2147483648 through without signed overflow.
    value = negativS ? std::int32_t(0u - bits) : std::int32_t(bits);
    return true;
}

void TVorlage::MakeSprichSl()
{
    SprichSl.clear();
    QString T, N;
    int chunkStart = 0;
    const std::size_t n = Wort.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TVorlageWortRec &w = Wort[i];
        T += w.Sprachtext;
        T += u' ';
        for (const TVorlageWortTeileRec &teil : w.Teile)
            N += teil.Text;
        const bool letztesS = i + 1 == n;
        // Adds a space only where the positions leave a gap; a line break directly after a word
        // adjoins it and gets none.
        if (!letztesS && w.ReSelStart + w.ReSelLength < Wort[i + 1].ReSelStart)
            N += u' ';
        // Of neighbouring pauses only the last one cuts, but a line break always does, except as
        // first or last word. In "Hallo du.", break, "Na" the full stop does not cut because the
        // break pauses too; the break does, giving a chunk of 10 characters, and the next starts
        // at 10.
        if (i > 0 && !letztesS && w.PauseS && (!Wort[i + 1].PauseS || HasLineBreakPart(w))) {
            // A chunk with nothing to speak is dropped, yet the start still moves on.
            if (!IsBlankString(T))
                AddSprichSl({N, TrimBlanks(T), chunkStart, int(N.size())});
            T.clear();
            N.clear();
            chunkStart = Wort[i + 1].ReSelStart;
        }
    }
    // The last word never cuts inside the loop, so the remaining chunk is stored here.
    if (!IsBlankString(T))
        AddSprichSl({N, TrimBlanks(T), chunkStart, int(N.size())});
}

void TVorlage::AddSprichSl(TSprichSlRec &&rec)
{
    // A cut before a gap leaves its space in the chunk: "Ja, gut. " shrinks from 9 to 8 so that
    // the selection ends with the word.
    if (rec.TextNormal.endsWith(u' ')) {
        rec.TextNormal.chop(1);
        --rec.ReSelLength;
    }
    SprichSl.push_back(std::move(rec));
}

QString TVorlage::GetSprichSlStr() const
{
    QString r;
    for (const TSprichSlRec &s : SprichSl) {
        r += s.TextSprich;
        r += u' ';
    }
    return TrimRightBlanks(r);
}
