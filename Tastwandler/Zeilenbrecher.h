#pragma once
// The cleaning and the breaking of the converter in one pass, for UTF-16 code
// units (char16_t, into a QString) or UTF-8 bytes (char, into a QByteArray).
//
// A source line ends at CR, LF, VT or FF. Its characters of code 32 or less are
// held back (TAB as a space, runs of spaces as one) until a visible character
// follows in the same line, so that every line is trimmed before the breaker
// sees it; empty lines produce nothing.
//
// The current piece is written straight into the output; when it reaches
// breite + 1 characters it is cut at the last space among its first breite
// characters (not the first one), otherwise after breite characters, and the
// rest is carried over. Widths count UTF-16 code units; in UTF-8 a character of
// one to three bytes is one unit (the caller keeps four-byte characters out).
// The fast path takes visible characters (in UTF-8 ASCII and strictly checked
// two-byte characters) and single spaces; everything else goes unit by unit.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

template <typename C>
class TZeilenbrecher
{
public:
    using TPuffer = std::conditional_t<std::is_same_v<C, char16_t>, QString, QByteArray>;

    TZeilenbrecher(qsizetype schaetzung, int breite, const C *titel, qsizetype titelLaenge, bool verdoppelnS)
        : FBreite(breite), FVerdoppelnS(verdoppelnS)
    {
        FOut.resize(std::max<qsizetype>(schaetzung, titelLaenge + 64));
        FP = reinterpret_cast<C *>(FOut.data());
        FCap = FOut.size();
        Platz(titelLaenge + 2);
        std::memcpy(FP, titel, size_t(titelLaenge) * sizeof(C));
        FLen = titelLaenge;
        ZeilenendeSchreiben();
        FStueckAnfang = FLen;
    }

    static bool IstLeer(C c) { return std::make_unsigned_t<C>(c) <= 32; }
    static bool IstZeilenende(C c) { return c == 13 || c == 10 || c == 11 || c == 12; }

    void Verarbeiten(const C *s, qsizetype n)
    {
        qsizetype i = 0;
        while (i < n) {
            if (FLauf.empty())
                i = Schnell(s, i, n);
            if (i < n)
                Einzeln(s[i++]);
        }
    }

    // As Verarbeiten, but stops before the first unit of 0x80 or more (for UTF-8:
    // the lead byte of a multi-byte character) and returns its index, or n.
    qsizetype BisNichtAscii(const C *s, qsizetype n)
    {
        qsizetype i = 0;
        while (i < n) {
            if (FLauf.empty())
                i = Schnell(s, i, n);
            if (i >= n || std::make_unsigned_t<C>(s[i]) >= 0x80)
                break;
            Einzeln(s[i++]);
        }
        return i;
    }

    // Ends the text; the output holds the title and every finished piece.
    void Beenden()
    {
        ZeileBeenden();
        FLauf.clear();
    }

    bool StueckS() const { return FStueckS; }
    // UTF-8: the fast path has taken a two-byte character.
    bool MehrbyteS() const { return FMehrbyteS; }

    // The output of finished pieces (with the title), valid until the next call;
    // FertigVerwerfen drops it and keeps the current piece.
    std::basic_string_view<C> Fertig() const { return {FP, size_t(FStueckAnfang)}; }
    void FertigVerwerfen()
    {
        const qsizetype offen = FLen - FStueckAnfang;
        std::memmove(FP, FP + FStueckAnfang, size_t(offen) * sizeof(C));
        FLen = offen;
        FStueckAnfang = 0;
    }

    // The whole output after Beenden; the breaker is empty afterwards.
    TPuffer Ergebnis()
    {
        FOut.resize(FLen);
        if (FCap - FLen > FLen / 8)
            FOut.squeeze();
        FP = nullptr;
        FCap = FLen = FStueckAnfang = 0;
        return std::move(FOut);
    }

private:
    // Visible and one character on its own: in UTF-8 only ASCII.
    static bool Einfach(C c)
    {
        if constexpr (std::is_same_v<C, char>)
            return static_cast<unsigned char>(c) - 33u < 0x80u - 33u;
        else
            return c > 32;
    }

    static bool Zaehlt(C c)
    {
        if constexpr (std::is_same_v<C, char>)
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        else
            return true;
    }

    // The common case in locals (stores through char * may alias every member):
    // visible characters and single spaces between them, while the piece has
    // room. The character that overfills a piece always takes the slow way, which
    // also records where it starts. Returns where the slow way has to go on.
    qsizetype Schnell(const C *s, qsizetype i, qsizetype n)
    {
        C *const p = FP;
        const qsizetype anfang = FStueckAnfang;
        qsizetype len = FLen, zahl = FZahl, leer = FLetztesLeer;
        for (;;) {
#ifdef __SSE2__
            // Worth it: tastwerk-cli umwandeln --format utf8 on 50 MB of German prose (the input of
            // bench/compare-convert.sh) takes 0.17 s CPU with this path and 0.28 s without.
            if constexpr (std::is_same_v<C, char>) {
                // Sixteen bytes at once while they are visible ASCII, two-byte
                // characters (checked strictly) and single spaces between visible characters.
                while (n - i > 16 && FBreite - zahl >= 16 && FCap - len >= 16) {
                    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
                    const unsigned ascii = unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(x, _mm_set1_epi8(32))));
                    const unsigned leerzeichen = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(32))));
                    // As signed bytes: 0x80..0xBF are -128..-65, 0xC2..0xDF are -62..-33.
                    const unsigned folge = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(char(0xC0)))));
                    const unsigned kopf = unsigned(_mm_movemask_epi8(_mm_and_si128(
                        _mm_cmpgt_epi8(x, _mm_set1_epi8(char(0xC1))), _mm_cmplt_epi8(x, _mm_set1_epi8(char(0xE0))))));
                    if ((ascii | leerzeichen | folge | kopf) != 0xFFFF || folge != ((kopf << 1) & 0xFFFF) ||
                        (kopf & 0x8000) || (leerzeichen & (leerzeichen >> 1)) != 0 ||
                        ((leerzeichen & 1) && len == anfang) || ((leerzeichen & 0x8000) && IstLeer(s[i + 16])))
                        break;
                    if (kopf)
                        FMehrbyteS = true;
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(p + len), x);
                    if (leerzeichen)
                        leer = len - anfang + (31 - __builtin_clz(leerzeichen));
                    len += 16;
                    zahl += 16 - __builtin_popcount(folge);
                    i += 16;
                }
            }
#endif
            // Every unit adds at most one character, so this many need no checks;
            // the last two units stay for the slow way, since a step may look one
            // unit ahead and take two.
            const qsizetype m = std::min({n - 2 - i, FBreite - zahl, FCap - len - 1, qsizetype(16)});
            if (m <= 0)
                break;
            const qsizetype bis = i + m;
            for (; i < bis; ++i) {
                const C c = s[i];
                if constexpr (std::is_same_v<C, char>) {
                    // A two-byte UTF-8 character (ä, ö, ü, ß, ...), checked strictly.
                    const auto b = static_cast<unsigned char>(c);
                    const auto f = static_cast<unsigned char>(s[i + 1]);
                    if (b - 0xC2u < 0x1Eu && (f & 0xC0) == 0x80) {
                        p[len++] = c;
                        p[len++] = s[++i];
                        ++zahl;
                        FMehrbyteS = true;
                        continue;
                    }
                }
                // One rarely taken branch: a space counts when it follows a
                // character of the piece and a visible character follows it.
                const bool leerS = c == 32;
                const bool weiterS = int(Einfach(c)) | (int(leerS) & int(len > anfang) & int(!IstLeer(s[i + 1])));
                if (!weiterS)
                    goto ende;
                leer = leerS ? len - anfang : leer;
                p[len++] = c;
                ++zahl;
            }
        }
    ende:
        FLen = len;
        FZahl = zahl;
        FLetztesLeer = leer;
        return i;
    }

public:
    // Visible characters of more than one unit (a UTF-8 sequence).
    void Sichtbar(const C *s, qsizetype n)
    {
        if (!FLauf.empty())
            LaufAusgeben();
        for (qsizetype k = 0; k < n; ++k)
            Zeichen(s[k]);
    }

private:
    void Einzeln(C c)
    {
        if (!IstLeer(c)) {
            if (!FLauf.empty())
                LaufAusgeben();
            Zeichen(c);
        } else if (IstZeilenende(c)) {
            ZeileBeenden();
            FLauf.clear();
        } else if (FLen > FStueckAnfang) {
            const C z = c == 9 ? C(32) : c;
            if (z != 32 || FLauf.empty() || FLauf.back() != 32)
                FLauf.push_back(z);
        }
    }

    void Platz(qsizetype n)
    {
        if (FLen + n <= FCap)
            return;
        FCap = std::max(FLen + n, FCap + FCap / 2);
        FOut.resize(FCap);
        FP = reinterpret_cast<C *>(FOut.data());
    }

    void ZeilenendeSchreiben()
    {
        Platz(2);
        FP[FLen++] = 13;
        FP[FLen++] = 10;
    }

    void LaufAusgeben()
    {
        for (const C c : FLauf)
            Zeichen(c);
        FLauf.clear();
    }

    void Zeichen(C c)
    {
        if (FLen == FStueckAnfang && IstLeer(c))
            return;
        Platz(1);
        FP[FLen++] = c;
        if (!Zaehlt(c))
            return;
        const qsizetype n = FZahl++;
        FZeichenAnfang = FLen - 1 - FStueckAnfang;
        if (c == 32 && n < FBreite)
            FLetztesLeer = FZeichenAnfang;
        if (FZahl > FBreite)
            Schneiden();
    }

    void Schneiden()
    {
        const qsizetype k = FLetztesLeer;
        qsizetype ende = k >= 1 ? k : FZeichenAnfang;
        const qsizetype rest = k >= 1 ? k + 1 : FZeichenAnfang;
        C uebertrag[3 * 1000];
        const qsizetype restLaenge = FLen - FStueckAnfang - rest;
        std::memcpy(uebertrag, FP + FStueckAnfang + rest, size_t(restLaenge) * sizeof(C));
        while (ende > 0 && IstLeer(FP[FStueckAnfang + ende - 1]))
            --ende;
        FLen = FStueckAnfang + ende;
        StueckAbschliessen();
        for (qsizetype i = 0; i < restLaenge; ++i)
            Zeichen(uebertrag[i]);
    }

    void ZeileBeenden()
    {
        if (FLen > FStueckAnfang)
            StueckAbschliessen();
    }

    void StueckAbschliessen()
    {
        const qsizetype n = FLen - FStueckAnfang;
        ZeilenendeSchreiben();
        if (FVerdoppelnS) {
            Platz(n + 2);
            std::memcpy(FP + FLen, FP + FStueckAnfang, size_t(n) * sizeof(C));
            FLen += n;
            ZeilenendeSchreiben();
        }
        FStueckAnfang = FLen;
        FZahl = 0;
        FLetztesLeer = -1;
        FStueckS = true;
    }

    const qsizetype FBreite;
    const bool FVerdoppelnS;
    TPuffer FOut;
    C *FP = nullptr;
    qsizetype FLen = 0;
    qsizetype FCap = 0;
    qsizetype FStueckAnfang = 0;
    qsizetype FZahl = 0;          // characters in the current piece
    qsizetype FZeichenAnfang = 0; // offset of its last character in the piece
    qsizetype FLetztesLeer = -1;  // offset of its last space among the first FBreite characters
    std::basic_string<C> FLauf;   // held-back run of characters of code 32 or less
    bool FStueckS = false;
    bool FMehrbyteS = false;
};
