/*
 * Converts UTF-8 text block by block into a title and broken lines, checking the sequences on the
 * way. Verarbeiten leaves ASCII to the breaker, whose fast path also takes strictly checked
 * two-byte characters, and hands other sequences to Folge. Bytes of a split character wait in
 * FRest for the next block. Once FAbbruch is set it stays set, and the output methods return
 * nothing. Write out Fertig before calling FertigVerwerfen; Beenden comes last.
 */
#include "Utf8Umwandler.h"

#include "Zeilenkonverter.h"

namespace {

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
inline qsizetype FolgeLaenge(unsigned char b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    return 0;
}

TZeilenbrecher<char> Brecher(int breite, const QByteArray &titel, bool verdoppelnS)
{
    // Width 999 caps a piece at 1000 characters, or 3000 UTF-8 bytes, which is what the carry-over
    // buffer in Schneiden holds.
    return TZeilenbrecher<char>(1 << 20, std::clamp(breite, MinZeilenbreite, 999), titel.constData(), titel.size(),
                                verdoppelnS);
}

} // namespace

TUtf8Umwandler::TUtf8Umwandler(int breite, const QString &titel, bool verdoppelnS)
    : FBrecher(Brecher(breite, titel.toUtf8(), verdoppelnS))
{
}

bool TUtf8Umwandler::Verarbeiten(const char *data, qsizetype n)
{
    if (FAbbruch != KeinAbbruch)
        return false;
    const auto *u = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    // First complete a character cut off by the previous block.
    if (FRestLaenge > 0) {
        const qsizetype soll = FolgeLaenge(FRest[0]);
        while (FRestLaenge < soll && i < n)
            FRest[FRestLaenge++] = u[i++];
        // The block may be too short even now: E2, 80 and A6 in three calls are passed on at the
        // third.
        if (FRestLaenge < soll)
            return true;
        FRestLaenge = 0;
        Folge(FRest, soll);
    }
    while (FAbbruch == KeinAbbruch && i < n) {
        i += FBrecher.BisNichtAscii(data + i, n - i);
        if (i >= n)
            break;
        const qsizetype soll = FolgeLaenge(u[i]);
        if (soll == 0) {
            FAbbruch = KeinUtf8;
        } else if (i + soll > n) {
            FRestLaenge = n - i;
            std::memcpy(FRest, u + i, size_t(FRestLaenge));
            i = n;
        } else {
            Folge(u + i, soll);
            i += soll;
        }
    }
    return FAbbruch == KeinAbbruch;
}

// One multi-byte character, checked as the file type detection checks it;
// „ and “ become ", … becomes three full stops.
void TUtf8Umwandler::Folge(const unsigned char *u, qsizetype laenge)
{
    for (qsizetype k = 1; k < laenge; ++k) {
        if ((u[k] & 0xC0) != 0x80) {
            FAbbruch = KeinUtf8;
            return;
        }
    }
    if (laenge == 4) {
        const bool gueltigS = !(u[0] == 0xF0 && u[1] < 0x90) && !(u[0] == 0xF4 && u[1] > 0x8F);
        FAbbruch = gueltigS ? AusserhalbBmp : KeinUtf8;
        return;
    }
    // E0 followed by less than A0 is an overlong form, ED followed by more than 9F a surrogate.
    if (laenge == 3 && ((u[0] == 0xE0 && u[1] < 0xA0) || (u[0] == 0xED && u[1] > 0x9F))) {
        FAbbruch = KeinUtf8;
        return;
    }
    FMehrbyteS = true;
    if (u[0] == 0xE2 && u[1] == 0x80 && (u[2] == 0x9E || u[2] == 0x9C))
        FBrecher.Verarbeiten("\"", 1);
    else if (u[0] == 0xE2 && u[1] == 0x80 && u[2] == 0xA6)
        FBrecher.Verarbeiten("...", 3);
    else
        FBrecher.Sichtbar(reinterpret_cast<const char *>(u), laenge);
}

QByteArrayView TUtf8Umwandler::Fertig() const
{
    if (FAbbruch != KeinAbbruch || !FBrecher.StueckS())
        return {};
    const std::string_view fertig = FBrecher.Fertig();
    return QByteArrayView(fertig.data(), qsizetype(fertig.size()));
}

void TUtf8Umwandler::FertigVerwerfen()
{
    // Before the first piece the finished part is the title alone, which Fertig withholds, so
    // dropping it would lose it.
    if (FBrecher.StueckS())
        FBrecher.FertigVerwerfen();
}

QByteArray TUtf8Umwandler::Beenden()
{
    // A text that ends inside a character or holds only ASCII is KeinUtf8, even if Fertig has
    // already given out pieces.
    if (FAbbruch == KeinAbbruch && (FRestLaenge > 0 || !(FMehrbyteS || FBrecher.MehrbyteS())))
        FAbbruch = KeinUtf8;
    if (FAbbruch != KeinAbbruch)
        return {};
    FBrecher.Beenden();
    return FBrecher.StueckS() ? FBrecher.Ergebnis() : QByteArray();
}
