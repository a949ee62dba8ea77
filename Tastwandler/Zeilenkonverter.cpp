/*
 * Reads the line width from user input and turns UTF-16 text into broken lines, with helpers that
 * trim it and replace special characters. Breaking is left to TZeilenbrecher: a breaker is set up
 * with the title, fed the whole text once and then emptied by Ergebnis. The list form splits that
 * finished text again, so both forms give the same lines. The replacing of quotes and ellipses is
 * a separate step that the breaking does not do itself.
 */
#include "Zeilenkonverter.h"
#include "Zeilenbrecher.h"

#include <algorithm>
#include <cstring>

namespace {

inline bool IstLeer(char16_t c)
{
    return c <= 32;
}
using TBrecher16 = TZeilenbrecher<char16_t>;

TBrecher16 Brecher(qsizetype quellLaenge, int breite, const QString &titel, bool verdoppelnS)
{
    // Only a starting size, with a sixteenth extra for line ends; the breaker enlarges its buffer
    // when this is too small.
    const qsizetype schaetzung = quellLaenge + quellLaenge / 16 + titel.size() + 64;
    return TBrecher16(verdoppelnS ? 2 * schaetzung : schaetzung, std::clamp(breite, MinZeilenbreite, 999),
                      reinterpret_cast<const char16_t *>(titel.constData()), titel.size(), verdoppelnS);
}

QString Ergebnis(TBrecher16 &b)
{
    // Closes the last line, which may lack a line end, before StueckS is asked. Without a piece
    // the buffer still holds the title, so an empty string is returned instead.
    b.Beenden();
    return b.StueckS() ? b.Ergebnis() : QString();
}

} // namespace

std::optional<int> ZeilenbreiteAuswerten(const QString &eingabe)
{
    qsizetype a = 0;
    while (a < eingabe.size() && eingabe[a] == u' ')
        ++a;
    qsizetype e = a;
    // The limit of three counts sign and "$" too: "1234" is read as 123, "$1F" as 31. It also
    // keeps wert far from overflowing.
    while (e < eingabe.size() && eingabe[e] != u' ' && e - a < 3)
        ++e;
    const QStringView wort = QStringView(eingabe).mid(a, e - a);

    qsizetype i = 0;
    bool negativS = false;
    if (i < wort.size() && (wort[i] == u'+' || wort[i] == u'-'))
        negativS = wort[i++] == u'-';
    int basis = 10;
    if (i < wort.size() && wort[i] == u'$') {
        basis = 16;
        ++i;
    }
    // Empty input, a lone sign and a lone "$" end here.
    if (i >= wort.size())
        return std::nullopt;
    int wert = 0;
    for (; i < wort.size(); ++i) {
        const char16_t c = wort[i].unicode();
        int ziffer = -1;
        if (c >= u'0' && c <= u'9')
            ziffer = c - u'0';
        else if (basis == 16 && c >= u'a' && c <= u'f')
            ziffer = c - u'a' + 10;
        else if (basis == 16 && c >= u'A' && c <= u'F')
            ziffer = c - u'A' + 10;
        if (ziffer < 0)
            return std::nullopt;
        wert = wert * basis + ziffer;
    }
    if (negativS)
        wert = -wert;
    // Only -1 is refused among the negative numbers; -2, like 0 or 3, is raised to
    // MinZeilenbreite.
    if (wert == -1)
        return std::nullopt;
    return std::max(wert, MinZeilenbreite);
}

QString SteuerzeichenTrimmen(const QString &text)
{
    qsizetype a = 0, e = text.size();
    while (a < e && IstLeer(text[a].unicode()))
        ++a;
    while (e > a && IstLeer(text[e - 1].unicode()))
        --e;
    // Untouched text is returned as it is; text of blanks only gives a == e and so an empty
    // string.
    return (a == 0 && e == text.size()) ? text : text.mid(a, e - a);
}

bool HatInhalt(const QString &text)
{
    const auto *s = reinterpret_cast<const char16_t *>(text.constData());
    return std::any_of(s, s + text.size(), [](char16_t c) { return !IstLeer(c); });
}

QString ZeilenUmwandelnText(const QString &text, int breite, const QString &titel, bool verdoppelnS)
{
    TBrecher16 b = Brecher(text.size(), breite, titel, verdoppelnS);
    // With breite 5, "ab cde" overfills at the "e" and is cut at the space, giving "ab" and "cde";
    // verdoppelnS writes each piece twice in a row.
    b.Verarbeiten(reinterpret_cast<const char16_t *>(text.constData()), text.size());
    return Ergebnis(b);
}

QString ZeilenUmwandelnText(QString &&text, int breite, const QString &titel, bool verdoppelnS)
{
    QString quelle = std::move(text);
    const qsizetype n = quelle.size();
    const auto *s = reinterpret_cast<const char16_t *>(quelle.constData());
    TBrecher16 b = Brecher(n, breite, titel, verdoppelnS);
    b.Verarbeiten(s, n);
    return Ergebnis(b);
}

QStringList ZeilenUmwandeln(const QString &text, int breite, const QString &titel, bool verdoppelnS)
{
    const QString ergebnis = ZeilenUmwandelnText(text, breite, titel, verdoppelnS);
    if (ergebnis.isEmpty())
        return {};
    // Pieces never hold a CR; the title is taken as it is.
    QStringList zeilen{titel};
    // The title is skipped by its length, as it might hold a CR itself. For "Ab" the first piece
    // starts at 4. Each piece ends in CR LF, so indexOf finds a CR every time.
    qsizetype a = titel.size() + 2;
    while (a < ergebnis.size()) {
        const qsizetype e = ergebnis.indexOf(u'\r', a);
        zeilen.append(ergebnis.mid(a, e - a));
        a = e + 2;
    }
    return zeilen;
}

QString SonderzeichenErsetzen(const QString &text)
{
    const auto *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype punkte = 0, alle = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c == 0x2026)
            ++punkte, ++alle;
        else if (c == 0x201E || c == 0x201C)
            ++alle;
    }
    if (alle == 0)
        return text;
    QString out(n + 2 * punkte, Qt::Uninitialized);
    auto *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c == 0x2026) {
            *d++ = u'.';
            *d++ = u'.';
            *d++ = u'.';
        } else {
            *d++ = (c == 0x201E || c == 0x201C) ? u'"' : c;
        }
    }
    return out;
}

QString SonderzeichenErsetzen(QString &&text)
{
    QString t = std::move(text);
    // Shared memory must not be changed in place, so the copying form takes over.
    if (!t.isDetached())
        return SonderzeichenErsetzen(static_cast<const QString &>(t));
    const qsizetype n = t.size();
    qsizetype punkte = 0;
    for (const QChar c : std::as_const(t))
        punkte += c.unicode() == 0x2026;
    // Filled from the back, so the ellipses' extra characters never overwrite unread text.
    t.resize(n + 2 * punkte);
    auto *d = reinterpret_cast<char16_t *>(t.data());
    // The gap o - i is twice the number of ellipses still ahead. For "a…b" the size grows from 3
    // to 5: "b" goes to 4, the stops to 3, 2 and 1, and "a" stays at 0.
    for (qsizetype i = n - 1, o = n + 2 * punkte - 1; i >= 0; --i) {
        const char16_t c = d[i];
        if (c == 0x2026) {
            d[o--] = u'.';
            d[o--] = u'.';
            d[o--] = u'.';
        } else {
            d[o--] = (c == 0x201E || c == 0x201C) ? u'"' : c;
        }
    }
    return t;
}

QString ZeilenwechselEntfernen(const QString &text)
{
    const auto *s = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype n = text.size();
    while (n > 0 && IstLeer(s[n - 1]))
        --n;
    // After the trimming the last character is visible, so no CR LF is cut in two.
    QString out(n + 2, Qt::Uninitialized);
    auto *d = reinterpret_cast<char16_t *>(out.data());
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // A CR or LF on its own is copied unchanged. "a", CR LF, "b", CR LF is trimmed to four
        // characters and becomes "a b" with one CR LF.
        if (s[i] == 13 && s[i + 1] == 10) {
            d[o++] = u' ';
            ++i;
        } else {
            d[o++] = s[i];
        }
    }
    d[o++] = 13;
    d[o++] = 10;
    out.truncate(o);
    return out;
}
