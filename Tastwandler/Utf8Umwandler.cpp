#include "Utf8Umwandler.h"

#include "Zeilenkonverter.h"

namespace {

inline qsizetype FolgeLaenge(unsigned char b) { return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

TZeilenbrecher<char> Brecher(int breite, const QByteArray &titel, bool verdoppelnS)
{
    return TZeilenbrecher<char>(1 << 20, std::clamp(breite, MinZeilenbreite, 999), titel.constData(),
                                titel.size(), verdoppelnS);
}

} // namespace

TUtf8Umwandler::TUtf8Umwandler(int breite, const QString &titel, bool verdoppelnS)
    : FBrecher(Brecher(breite, titel.toUtf8(), verdoppelnS))
{
}

bool TUtf8Umwandler::Verarbeiten(const char *data, qsizetype n)
{
    if (FAbbruchS)
        return false;
    const auto *d = reinterpret_cast<const unsigned char *>(data);
    // First complete a character cut off by the previous block.
    if (FRestLaenge > 0) {
        const qsizetype fehlt = std::min(n, FolgeLaenge(static_cast<unsigned char>(FRest[0])) - FRestLaenge);
        std::memcpy(FRest + FRestLaenge, data, size_t(fehlt));
        FRestLaenge += fehlt;
        data += fehlt, d += fehlt, n -= fehlt;
        if (FRestLaenge < FolgeLaenge(static_cast<unsigned char>(FRest[0])))
            return true;
        Teil(FRest, FRestLaenge);
        FRestLaenge = 0;
        if (FAbbruchS)
            return false;
    }
    // Hold back a character cut off at the end of this block.
    qsizetype ende = n;
    for (qsizetype p = n - 1; p >= 0 && p >= n - 3; --p) {
        if ((d[p] & 0xC0) != 0x80) {
            if (p + FolgeLaenge(d[p]) > n)
                ende = p;
            break;
        }
    }
    Teil(data, ende);
    if (FAbbruchS)
        return false;
    FRestLaenge = n - ende;
    std::memcpy(FRest, data + ende, size_t(FRestLaenge));
    return true;
}

// Whole characters only: „ and “ become ", … becomes three full stops.
void TUtf8Umwandler::Teil(const char *s, qsizetype n)
{
    const auto *u = reinterpret_cast<const unsigned char *>(s);
    qsizetype a = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (u[i] < 0xE2)
            continue;
        if (u[i] >= 0xF0) {
            FAbbruchS = true;
            return;
        }
        if (u[i] == 0xE2 && u[i + 1] == 0x80 && (u[i + 2] == 0x9E || u[i + 2] == 0x9C || u[i + 2] == 0xA6)) {
            FBrecher.Verarbeiten(s + a, i - a);
            FBrecher.Verarbeiten(u[i + 2] == 0xA6 ? "..." : "\"", u[i + 2] == 0xA6 ? 3 : 1);
            i += 2;
            a = i + 1;
        }
    }
    FBrecher.Verarbeiten(s + a, n - a);
}

QByteArray TUtf8Umwandler::Abholen()
{
    return FBrecher.StueckS() ? FBrecher.Abholen() : QByteArray();
}

QByteArray TUtf8Umwandler::Beenden()
{
    FBrecher.Beenden();
    return FBrecher.StueckS() ? FBrecher.Ergebnis() : QByteArray();
}
