/*
 * Checks the line converter and the block-wise UTF-8 converter with fixed cases and with random
 * texts compared against a slower route to the same result. Referenz rebuilds ZeilenUmwandeln from
 * plain string passes, while UeberQString decodes a whole text at once where Stueckweise feeds the
 * same bytes in random blocks. The random generators start from fixed seeds, so a failure comes
 * back on the next run.
 */
#include "Zeilenkonverter.h"
#include "Utf8Umwandler.h"

#include "KwTextFile.h"
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The conversion written down step by step, one replace-all pass after the other,
// as slow and plain as possible; the fused conversion must give the same lines.
QString Trim(const QString &s)
{
    // Cuts everything up to U+0020 from both ends, control characters included, but keeps U+00A0,
    // which QString::trimmed would remove as well.
    qsizetype a = 0, e = s.size();
    while (a < e && s[a].unicode() <= 32)
        ++a;
    while (e > a && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(a, e - a);
}

QString ReplaceRepeated(QString s, const QString &von, const QString &nach)
{
    // One pass can leave new matches: four blanks become two and only then one. The loop ends only
    // if nach does not contain von.
    while (s.contains(von))
        s.replace(von, nach);
    return s;
}

QStringList SplitLines(const QString &s)
{
    QStringList lines;
    QString cur;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // CR, LF and the pair CR LF each end one line, so "d\n\rx" gives d, an empty line and x.
        if (s[i] == u'\r' || s[i] == u'\n') {
            lines << cur;
            cur.clear();
            if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
        } else {
            cur += s[i];
        }
    }
    // A break at the very end therefore adds no empty line.
    if (!cur.isEmpty())
        lines << cur;
    return lines;
}

QStringList Referenz(const QString &text, int breite, const QString &titel, bool doppeltS)
{
    QString t = Trim(text);
    // Tabs, vertical tabs and form feeds are turned into blanks and breaks before the split, so
    // the later passes treat them like any other blank or break.
    t.replace(u'\t', u' ');
    t.replace(QChar(11), QStringLiteral("\r\n"));
    t.replace(QChar(12), QStringLiteral("\r\n"));
    QString joined;
    for (const QString &line : SplitLines(t))
        joined += Trim(line) + QStringLiteral("\r\n");
    // Each line is already trimmed here, so a line of blanks has become empty and shows up as a
    // doubled CR LF, which the next pass removes.
    joined = ReplaceRepeated(joined, QStringLiteral("  "), QStringLiteral(" "));
    joined = ReplaceRepeated(joined, QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    const QStringList lines = SplitLines(Trim(joined));
    if (lines.isEmpty())
        return {};
    QStringList result{titel};
    for (QString s : lines) {
        while (!s.isEmpty()) {
            qsizetype L = breite;
            if (s.size() > breite) {
                // Searches backwards for a blank within the first breite characters. "ab cd efgh"
                // at 5 stops at p = 3, giving "ab" and leaving "cd efgh". Since the blank must lie
                // inside the width, "ab cd" is split although it is just five long.
                qsizetype p = breite;
                while (p >= 1 && s[p - 1] != u' ')
                    --p;
                // Without a blank p has run down to 0, and the word is cut hard at breite:
                // "abcdefghijk" at 5 gives abcde, fghij and k.
                if (p > 1)
                    L = p;
            }
            const QString piece = Trim(s.left(L));
            result << piece;
            if (doppeltS)
                result << piece;
            // Trimming the rest keeps the next piece from starting with a blank. breite must be
            // positive, or s would never get shorter.
            s = Trim(s.mid(L));
        }
    }
    return result;
}

QString Crlf(const QStringList &lines)
{
    QString s;
    for (const QString &l : lines)
        s += l + QStringLiteral("\r\n");
    return s;
}

TEST(Zeilenbreite, Eingaben)
{
    const struct
    {
        const char16_t *eingabe;
        // Empty when the input is refused. Small values are raised to 5, so 0 and 3 give 5; 1000
        // comes out as 100, and $ introduces a hexadecimal number, $1F being 31.
        std::optional<int> breite;
    } faelle[] = {
        {u"20 Zeichen", 20},
        {u"  12", 12},
        {u"1000", 100},
        {u"12a", std::nullopt},
        {u"abc", std::nullopt},
        {u"-1", std::nullopt},
        {u"-5", 5},
        {u"0", 5},
        {u"3", 5},
        {u"999", 999},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"$1F", 31},
        {u"$", std::nullopt},
        {u"+7", 7},
        {u"\t12", std::nullopt},
        {u"12\t", std::nullopt},
        {u"60 ", 60},
        {u"7 x", 7},
        {u"-$1", std::nullopt},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(ZeilenbreiteAuswerten(QString::fromUtf16(f.eingabe)), f.breite)
            << QString::fromUtf16(f.eingabe).toStdString();
}

TEST(ZeilenUmwandeln, Umbrueche)
{
    const struct
    {
        const char16_t *text;
        int breite;
        bool doppeltS;
        // The expected lines without the title, which the loop puts in front.
        QStringList stuecke;
    } faelle[] = {
        {u"ab cd efgh", 5, false, {"ab", "cd", "efgh"}},
        {u"abcdefghijk", 5, false, {"abcde", "fghij", "k"}},
        {u"Ein Satz mit Worten", 10, false, {"Ein Satz", "mit Worten"}},
        {u"genau", 5, false, {"genau"}},
        {u"eins zwei", 5, true, {"eins", "eins", "zwei", "zwei"}},
        {u"a\t\tb", 20, false, {"a b"}},
        {u"\r\n  \r\neins\r\n\r\n   \r\n\tzwei  \r\n\r\n", 20, false, {"eins", "zwei"}},
        {u"eins\vzwei\fdrei", 20, false, {"eins", "zwei", "drei"}},
        {u"eins\rzwei\nd\n\rx", 20, false, {"eins", "zwei", "d", "x"}},
        {u"ab\u00A0cd ef", 5, false, {"ab\u00A0cd", "ef"}},
        {u"abc\u00A0defgh", 5, false, {"abc\u00A0d", "efgh"}},
        {u"Bahn-Haltestelle/Bus", 6, false, {"Bahn-H", "altest", "elle/B", "us"}},
        {u"x   y", 5, false, {"x y"}},
        {u"ab \u0001 cd", 10, false, {"ab \u0001 cd"}},
        {u"abcd\u0001e", 5, false, {"abcd", "e"}},
    };
    for (const auto &f : faelle) {
        const QString text = QString::fromUtf16(f.text);
        const QStringList erwartet = QStringList{"T"} + f.stuecke;
        EXPECT_EQ(ZeilenUmwandeln(text, f.breite, "T", f.doppeltS), erwartet) << text.toStdString();
        EXPECT_EQ(ZeilenUmwandelnText(text, f.breite, "T", f.doppeltS), Crlf(erwartet));
    }
}

TEST(ZeilenUmwandeln, LeererTextGibtNichts)
{
    // Nothing but blanks and control characters must not even produce the title.
    for (const QString &t : {QString(), QStringLiteral(" \r\n\t\v\f\u0001 ")}) {
        EXPECT_TRUE(ZeilenUmwandeln(t, 10, "Titel", true).isEmpty());
        EXPECT_TRUE(ZeilenUmwandelnText(t, 10, "Titel", true).isEmpty());
    }
}

TEST(ZeilenUmwandeln, TitelBleibtUngebrochen)
{
    // Far longer than the width of 5 and with a double blank and a tab inside, it must still come
    // out unchanged, and only once although doubling is on.
    const QString titel = QStringLiteral("Ein sehr langer Titel  mit\tallem");
    EXPECT_EQ(ZeilenUmwandeln("Text", 5, titel, true), (QStringList{titel, "Text", "Text"}));
}

// Random texts from the characters that matter, against the step-by-step form.
TEST(ZeilenUmwandeln, GleichDerSchrittfolge)
{
    // a, b and the blank occur more than once, so words and runs of blanks come up more often than
    // the rest.
    const char16_t zeichen[] = u"aab b  \t\r\n\v\f\u0001\u00A0\u00E4-";
    QRandomGenerator rng(4711);
    for (int n = 0; n < 3000; ++n) {
        QString text;
        const int laenge = rng.bounded(60);
        // The array size includes the closing null character, hence the minus 1.
        for (int i = 0; i < laenge; ++i)
            text += QChar(zeichen[rng.bounded(int(std::size(zeichen) - 1))]);
        // Widths from 5 to 12 against at most 59 characters make both kinds of break frequent.
        const int breite = 5 + rng.bounded(8);
        const bool doppeltS = rng.bounded(2);
        ASSERT_EQ(ZeilenUmwandeln(text, breite, "T", doppeltS), Referenz(text, breite, "T", doppeltS))
            << text.toStdString() << " breite " << breite;
    }
}

// The overload that takes the text over sees every character of a large text, a run of blanks
// of several megabytes included.
TEST(ZeilenUmwandeln, GrosserTextUebernommen)
{
    QString text;
    const QString absatz = QStringLiteral("Über allen Gipfeln ist Ruh,\tin allen Wipfeln     spürest du\r\n\r\n");
    // At least 9437184 characters, followed by 3145728 blanks that open the last line.
    while (text.size() < (qsizetype(9) << 20))
        text += absatz;
    text += QString(3 << 20, u' ') + QStringLiteral("Ende");
    // Worked out before the move below, after which the content of text can no longer be relied
    // on.
    const QString erwartet = ZeilenUmwandelnText(text, 23, "Goethe", false);
    EXPECT_TRUE(erwartet.endsWith(QStringLiteral("spürest du\r\nEnde\r\n")));
    EXPECT_EQ(ZeilenUmwandelnText(std::move(text), 23, "Goethe", false), erwartet);
}

TEST(Sonderzeichen, NurDieDreiZeichen)
{
    // The closing mark ” and the single quotes are left alone; only „, “ and … are replaced.
    EXPECT_EQ(SonderzeichenErsetzen(QStringLiteral("„Zitat“ und … aber ” ‚ ‘ ’")),
              QStringLiteral("\"Zitat\" und ... aber ” ‚ ‘ ’"));
    EXPECT_EQ(SonderzeichenErsetzen(QStringLiteral("……")), QStringLiteral("......"));
    EXPECT_EQ(SonderzeichenErsetzen(QStringLiteral("nichts")), QStringLiteral("nichts"));
    QString eigen = QStringLiteral("…a„b“…");
    // A literal's data is static; detach gives the string a buffer of its own, which may then be
    // changed in place.
    eigen.detach();
    EXPECT_EQ(SonderzeichenErsetzen(std::move(eigen)), QStringLiteral("...a\"b\"..."));
    const QString geteilt = QStringLiteral("x…");
    // kopie shares its buffer with geteilt. Replacing in place without detaching would change
    // geteilt too, which the last check would show.
    QString kopie = geteilt;
    EXPECT_EQ(SonderzeichenErsetzen(std::move(kopie)), QStringLiteral("x..."));
    EXPECT_EQ(geteilt, QStringLiteral("x…"));
}

TEST(Zeilenwechsel, WerdenLeerzeichen)
{
    // Each break turns into one blank, so an empty line leaves two of them. Blanks at the end
    // disappear, and the result closes with a single CR LF.
    EXPECT_EQ(ZeilenwechselEntfernen("Zeile eins\r\nZeile zwei\r\n"), "Zeile eins Zeile zwei\r\n");
    EXPECT_EQ(ZeilenwechselEntfernen("eins\r\n\r\nzwei"), "eins  zwei\r\n");
    EXPECT_EQ(ZeilenwechselEntfernen("eins\r\n \t\r\n"), "eins\r\n");
}

TEST(Trimmen, NurSteuerzeichen)
{
    // U+00A0 counts as content: trimming stops at it, and HatInhalt accepts it.
    EXPECT_EQ(SteuerzeichenTrimmen(QStringLiteral(u"\u0001 \u00A0x \r\n")), QStringLiteral(u"\u00A0x"));
    EXPECT_FALSE(HatInhalt(" \r\n\t"));
    EXPECT_TRUE(HatInhalt(QStringLiteral(u" \u00A0")));
}

} // namespace

namespace {

QByteArray UeberQString(const QByteArray &utf8, int breite, bool doppeltS)
{
    // The title has a letter outside ASCII, so its encoding is compared as well.
    return ZeilenUmwandelnText(SonderzeichenErsetzen(QString::fromUtf8(utf8)), breite, "Tïtel", doppeltS).toUtf8();
}

QByteArray Stueckweise(const QByteArray &utf8, int breite, bool doppeltS, QRandomGenerator &rng,
                       TUtf8Umwandler::TAbbruch *abbruch, int groessterBlock = 0)
{
    TUtf8Umwandler u(breite, "Tïtel", doppeltS);
    QByteArray out;
    for (qsizetype a = 0; a < utf8.size();) {
        // Zero means choose by length: blocks of up to 90 bytes for more than 200 bytes of input,
        // otherwise up to 7.
        if (groessterBlock == 0)
            groessterBlock = utf8.size() > 200 ? 90 : 7;
        // At least one byte is taken each time, so the loop always advances.
        const qsizetype n = std::min<qsizetype>(utf8.size() - a, 1 + rng.bounded(groessterBlock));
        u.Verarbeiten(utf8.constData() + a, n);
        out += u.Fertig();
        // Drops the output just copied, so the next round appends only new bytes.
        u.FertigVerwerfen();
        a += n;
    }
    // Abbruch is read after Beenden, because a character cut off by the end of the input can only
    // be noticed there.
    out += u.Beenden();
    *abbruch = u.Abbruch();
    if (u.Abbruch() == TUtf8Umwandler::KeinAbbruch) {
        // Holds only for a complete run; the output of an abandoned one is not judged.
        EXPECT_EQ(u.LeerS(), out.isEmpty());
    }
    return out;
}

} // namespace

// Bytes cut anywhere, even inside a character or a quotation mark.
TEST(Utf8Umwandler, GleicheBytesWieUeberQString)
{
    const QStringList teile = {"a", "b", " ",      "  ", "\t", "\r\n", "\n", "\v", "\f",   "\u0001",
                               "ä", "ß", "\u00A0", "„",  "“",  "”",    "…",  "€",  "Wort", "lang-wort"};
    QRandomGenerator rng(815);
    for (int n = 0; n < 4000; ++n) {
        // Narrow and wide pieces, the wide ones with long runs of plain words.
        const bool breitS = n % 2;
        QString text;
        const int laenge = rng.bounded(breitS ? 200 : 40);
        // In wide rounds three picks in four are plain words and the fourth comes from teile;
        // narrow rounds draw from teile alone.
        for (int i = 0; i < laenge; ++i)
            text += breitS && rng.bounded(4)
                        ? (rng.bounded(2) ? QStringLiteral("Wortreihe ") : QStringLiteral("Grüße "))
                        : teile[rng.bounded(int(teile.size()))];
        const QByteArray utf8 = text.toUtf8();
        // Wide rounds use 16 to 75 characters, narrow ones 5 to 14.
        const int breite = breitS ? 16 + rng.bounded(60) : 5 + rng.bounded(10);
        const bool doppeltS = rng.bounded(2);
        TUtf8Umwandler::TAbbruch abbruch;
        const QByteArray stueckweise = Stueckweise(utf8, breite, doppeltS, rng, &abbruch);
        // Text without any multi-byte character is no UTF-8 file for the type detection.
        if (!text.contains(QRegularExpression("[^\\x00-\\x7F]"))) {
            EXPECT_EQ(abbruch, TUtf8Umwandler::KeinUtf8);
            continue;
        }
        ASSERT_EQ(abbruch, TUtf8Umwandler::KeinAbbruch) << text.toStdString();
        ASSERT_EQ(stueckweise, UeberQString(utf8, breite, doppeltS)) << text.toStdString() << " breite " << breite;
    }
}

// What the strict check of the file type detection refuses, and characters outside the BMP.
TEST(Utf8Umwandler, GibtAufWoDieDateiAndersGelesenWird)
{
    const struct
    {
        // The refused bytes cover a cut-off character, a wrong continuation byte, bytes that
        // cannot start a character, overlong forms, a surrogate (ED A0 80) and a value above
        // U+10FFFF (F4 90 80 80).
        QByteArray bytes;
        TUtf8Umwandler::TAbbruch abbruch;
    } faelle[] = {
        {"Grüße aus Köln", TUtf8Umwandler::KeinAbbruch},
        {"nur ASCII", TUtf8Umwandler::KeinUtf8},
        {"Tiere \xF0\x9F\x90\x98 und mehr", TUtf8Umwandler::AusserhalbBmp},
        {"ä \xC3", TUtf8Umwandler::KeinUtf8},
        {"ä \xC3(", TUtf8Umwandler::KeinUtf8},
        {"ä \xFF", TUtf8Umwandler::KeinUtf8},
        {"ä \xC0\x80", TUtf8Umwandler::KeinUtf8},
        {"ä \xE0\x80\x80", TUtf8Umwandler::KeinUtf8},
        {"ä \xED\xA0\x80", TUtf8Umwandler::KeinUtf8},
        {"ä \xF0\x80\x80\x80", TUtf8Umwandler::KeinUtf8},
        {"ä \xF4\x90\x80\x80", TUtf8Umwandler::KeinUtf8},
        {"ä \x80", TUtf8Umwandler::KeinUtf8},
    };
    // Also amid long runs of plain text, where sixteen bytes are taken at once.
    const QByteArray vorn = QStringLiteral("Grüße aus Köln, schöne Grüße aus Köln und Umgebung. ").toUtf8();
    const QByteArray hinten = QStringLiteral(" und dann noch viel mehr Text mit Übung, lang genug").toUtf8();
    for (const auto &f : faelle) {
        // The umlauts in vorn and hinten would make "nur ASCII" acceptable UTF-8, so that case is
        // run only on its own.
        const bool umlautS = f.bytes.startsWith("ä") || f.abbruch == TUtf8Umwandler::KeinAbbruch;
        for (const QByteArray &bytes : {f.bytes, umlautS ? vorn + f.bytes + hinten : f.bytes}) {
            for (int seed = 0; seed < 40; ++seed) {
                QRandomGenerator rng(seed);
                TUtf8Umwandler::TAbbruch abbruch;
                // Odd seeds cut blocks of at most 7 bytes, even ones up to the whole input; the
                // width runs from 5 to 122.
                Stueckweise(bytes, 5 + seed * 3, false, rng, &abbruch, seed % 2 ? 7 : int(bytes.size()));
                EXPECT_EQ(abbruch, f.abbruch) << bytes.toStdString();
                TUtf8Checker checker;
                const bool strengS =
                    checker.Feed(bytes.constData(), bytes.size()) && checker.Finish() && checker.SawMultiByte();
                // The strict checker accepts characters outside the BMP, so it must disagree with
                // the converter in that case alone.
                EXPECT_EQ(strengS, f.abbruch != TUtf8Umwandler::KeinUtf8) << bytes.toStdString();
            }
        }
    }
}
