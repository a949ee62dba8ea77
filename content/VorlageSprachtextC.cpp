// How the parts of the analysed words are spoken.
#include "VorlageC.h"
#include "VorlageZeichen.h"

using namespace VorlageZeichen;

namespace {

bool IsZiffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Covers a, e, i, o and u with acute, grave or circumflex, in either case since the character is
// lowered first. Umlauts and ß are left out. The list has to match the accent cases in
// DescribeChar: a letter listed only here would be announced as an accent but spoken as the bare
// character.
bool IsAkzentBuchstabe(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'à':
    case u'á':
    case u'â':
    case u'è':
    case u'é':
    case u'ê':
    case u'ì':
    case u'í':
    case u'î':
    case u'ò':
    case u'ó':
    case u'ô':
    case u'ù':
    case u'ú':
    case u'û':
        return true;
    default:
        return false;
    }
}

// Letters by their lower-case form: a-z, ß and the accented and umlaut vowels.
bool IsTextzeichen(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    // A character outside ASCII can still lower to a plain letter: the Kelvin sign U+212A becomes
    // k and counts as a letter.
    const char16_t l = c.toLower().unicode();
    if (l >= u'a' && l <= u'z')
        return true;
    switch (l) {
    case u'ß':
    case u'ä':
    case u'ö':
    case u'ü':
        return true;
    default:
        return IsAkzentBuchstabe(c);
    }
}

// ! ' , . : ; ?
bool IsSegmentSatzzeichen(QChar c)
{
    switch (c.unicode()) {
    case u'!':
    case u'\'':
    case u',':
    case u'.':
    case u':':
    case u';':
    case u'?':
        return true;
    default:
        return false;
    }
}

const QString Leer = QStringLiteral(" ");

} // namespace

void TVorlage::MakeSprachtexte()
{
    const TSpracheCharText &tabelle = *FSpracheCharText;
    // Lives outside the word loop, so a colon that ends one word still affects the first text part
    // of a following word.
    bool nachDoppelpunktS = false;
    for (TVorlageWortRec &wort : Wort) {
        QString s;
        for (const TVorlageWortTeileRec &teil : wort.Teile) {
            switch (teil.Typ) {
            case wtZeilenschaltung:
            case wtLeerzeile:
            case wtStrich:
                nachDoppelpunktS = false;
                break;
            case wtSatzzeichen:
                // Later punctuation without a colon clears the flag again. Quotes and brackets
                // (wtGrenze) leave it alone, so an opening quote between the colon and the word
                // does no harm.
                nachDoppelpunktS = teil.Text.contains(u':');
                break;
            default:
                break;
            }
            switch (teil.Typ) {
            case wtZeilenschaltung:
                s += tabelle.GetZeilenschaltung(1);
                break;
            case wtLeerzeile:
                s += tabelle.GetLeerzeile(1);
                break;
            case wtText:
                // SplitText refills FSprachtext and GetTextSprachtext reads it, so the two calls
                // belong together in this order.
                SplitText(teil.Text);
                s += GetTextSprachtext(nachDoppelpunktS);
                // Only the first text part after the colon gets the case announcement.
                nachDoppelpunktS = false;
                break;
            case wtGrenze:
            case wtSatzzeichen:
            case wtStrich:
                s += tabelle.FindCharStr(teil.Text, teil.Zusatz);
                break;
            case wtNone:
                break;
            }
            s += u' ';
        }
        wort.Sprachtext = TrimRightBlanks(std::move(s));
    }
}

// Replaces the contents of FSprachtext with the typed segments of one text part; "ab12c" gives
// "ab", "12" and "c".
void TVorlage::SplitText(QStringView text)
{
    FSprachtext.clear();
    std::int32_t zahl;
    // A text that is a number as a whole stays in one piece, which also keeps "$1F" from being cut
    // into sign, digits and letter. Negative values and those beyond 32 bits go through the loop
    // below.
    if (TryStrToInt(text, zahl) && zahl >= 0) {
        AddSprachtext({text.toString(), stZahlen});
        return;
    }
    // The current segment is text[start, i); segments are runs of neighbouring characters.
    TVorlageSprachtextTyp aktuell = stNone;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        TVorlageSprachtextTyp typ;
        // The order of the tests matters: a comma or point between digits must be caught before
        // the punctuation test. "3,14" stays one number, while "3," gives the number "3" and the
        // punctuation ",".
        if (IsZiffer(c))
            typ = stZahlen;
        else if ((c == u',' || c == u'.') && aktuell == stZahlen && i + 1 < n && IsZiffer(text[i + 1]))
            typ = stZahlen;
        else if (IsSegmentSatzzeichen(c))
            typ = stSatzzeichen;
        else if (IsTextzeichen(c))
            typ = stTextzeichen;
        else
            typ = stSonder;
        if (typ != aktuell) {
            if (aktuell != stNone)
                AddSprachtext({text.mid(start, i - start).toString(), aktuell});
            aktuell = typ;
            start = i;
        }
    }
    // The loop stores a segment only when the type changes, so the last one is stored here. Empty
    // text leaves stNone and adds nothing.
    if (aktuell != stNone)
        AddSprachtext({text.mid(start, n - start).toString(), aktuell});
}

void TVorlage::AddSprachtext(TVorlageSprachtextRec &&rec)
{
    // Blank segments are dropped here, so index 0 in GetTextSprachtext is the first segment with
    // something to say.
    if (IsBlankString(rec.Text))
        return;
    if (rec.Typ == stZahlen)
        rec.Text = SpaceLeadingZeros(rec.Text);
    FSprachtext.push_back(std::move(rec));
}

QString TVorlage::SpaceLeadingZeros(const QString &zahl)
{
    // Every leading zero but the last character is followed by a space, so that "007" is read
    // digit by digit; a single pass keeps long runs of zeros linear.
    QString r;
    r.reserve(zahl.size() * 2);
    const qsizetype n = zahl.size();
    // Turns false at the first character that is not a zero, so "007" becomes "0 0 7" and "100"
    // stays as it is.
    bool fuehrendS = true;
    for (qsizetype i = 0; i < n; ++i) {
        r += zahl[i];
        if (fuehrendS && zahl[i] == u'0' && i + 1 < n)
            r += u' ';
        else
            fuehrendS = false;
    }
    return r;
}

QString TVorlage::GetTextSprachtext(bool nachDoppelpunktS) const
{
    const TSpracheCharText &tabelle = *FSpracheCharText;
    QString r;
    for (std::size_t i = 0; i < FSprachtext.size(); ++i) {
        const TVorlageSprachtextRec &seg = FSprachtext[i];
        // The separating phrase stands before every segment but the first, except punctuation,
        // which follows directly. "ab12" gives the letters, phrase 1, phrase 2 and "12".
        if (i > 0 && seg.Typ != stSatzzeichen) {
            r += tabelle.GetSonstiges(1);
            r += u' ';
        }
        switch (seg.Typ) {
        case stTextzeichen:
            r += SpeakLetters(seg.Text, nachDoppelpunktS);
            break;
        case stZahlen:
            r += tabelle.GetSonstiges(2);
            r += u' ';
            r += seg.Text;
            break;
        case stSatzzeichen:
        case stSonder:
            r += tabelle.FindCharStr(seg.Text, 0);
            break;
        case stNone:
            break;
        }
        r += u' ';
    }
    return TrimRightBlanks(std::move(r));
}

// Chooses between three forms: a single letter with its case, a normally written word as it stands
// plus its accents, or a spelled-out word closed by phrase 3.
QString TVorlage::SpeakLetters(QStringView w, bool nachDoppelpunktS) const
{
    const TSpracheCharText &tabelle = *FSpracheCharText;
    if (w.isEmpty())
        return {};
    // The case announcement before a letter: capital, lower case, or nothing for ß.
    const auto fall = [&](QChar c) -> QString {
        if (!c.isLower())
            return tabelle.GetSonstiges(5);
        if (c == u'ß')
            return {};
        return tabelle.GetSonstiges(4);
    };

    QString r;
    if (w.size() == 1) {
        r = fall(w[0]);
        r += u' ';
        r += DescribeChar(w[0]);
        return r;
    }
    QString akzente;
    // Succeeds for "haus" and "Haus"; a capital after the first letter, as in "GmbH", leads to the
    // spelling below.
    if (CollectAccents(w, akzente)) {
        if (nachDoppelpunktS && w[0] != u'ß') {
            r = fall(w[0]);
            r += u' ';
        }
        // The word is followed by a description of each accented letter: "Café" is spoken as
        // "Café", then "e" with accent text 1.
        r += w;
        for (QChar a : akzente) {
            r += u' ';
            r += DescribeChar(a);
        }
        return r;
    }
    bool kleinS = false;
    for (QChar c : w)
        kleinS = kleinS || c.isLower();
    // Without any lower-case letter one announcement serves the whole word, as in "USA". In a
    // mixed word such as "GmbH" each letter gets its own. ß counts as lower case, so it makes an
    // otherwise capital word mixed.
    if (!kleinS) {
        r = tabelle.GetSonstiges(6);
        for (QChar c : w) {
            r += u' ';
            r += DescribeChar(c);
        }
    } else {
        for (QChar c : w) {
            if (c != u'ß') {
                r += u' ';
                r += fall(c);
            }
            r += u' ';
            r += DescribeChar(c);
        }
    }
    r += u' ';
    r += tabelle.GetSonstiges(3);
    return r;
}

// Returns false, with akzente emptied, at a capital after the first position. Otherwise akzente
// holds the accented letters in text order, repeats included and case unchanged; "élève" gives é
// and è.
bool TVorlage::CollectAccents(QStringView w, QString &akzente)
{
    akzente.clear();
    for (qsizetype i = 0; i < w.size(); ++i) {
        if (i > 0 && w[i].isUpper()) {
            akzente.clear();
            return false;
        }
        if (IsAkzentBuchstabe(w[i]))
            akzente += w[i];
    }
    return true;
}

// Gives the letter without its case, which callers announce themselves. An accented capital comes
// back as its lower-case base letter: "É" gives "e" and accent text 1.
QString TVorlage::DescribeChar(QChar c) const
{
    const TSpracheCharText &tabelle = *FSpracheCharText;
    // Accent numbers are 1 for acute, 2 for grave and 3 for circumflex.
    const auto mitAkzent = [&](char16_t basis, int akzent) {
        return QString(QChar(basis)) + Leer + tabelle.GetAkzent(akzent);
    };
    switch (c.toLower().unicode()) {
    case u'ß': {
        const QString s = tabelle.FindCharStr(u"ß", 0);
        // An empty table text would leave a gap in the speech, so the letter itself stands in.
        return s.isEmpty() ? QStringLiteral("ß") : s;
    }
    case u'á':
        return mitAkzent(u'a', 1);
    case u'é':
        return mitAkzent(u'e', 1);
    case u'í':
        return mitAkzent(u'i', 1);
    case u'ó':
        return mitAkzent(u'o', 1);
    case u'ú':
        return mitAkzent(u'u', 1);
    case u'à':
        return mitAkzent(u'a', 2);
    case u'è':
        return mitAkzent(u'e', 2);
    case u'ì':
        return mitAkzent(u'i', 2);
    case u'ò':
        return mitAkzent(u'o', 2);
    case u'ù':
        return mitAkzent(u'u', 2);
    case u'â':
        return mitAkzent(u'a', 3);
    case u'ê':
        return mitAkzent(u'e', 3);
    case u'î':
        return mitAkzent(u'i', 3);
    case u'ô':
        return mitAkzent(u'o', 3);
    case u'û':
        return mitAkzent(u'u', 3);
    default:
        // Plain letters and umlauts are returned in the case they came in.
        return QString(c);
    }
}
