/*
 * Turns a text into the words with which it is spelled aloud in German. GetBuchstabierenText runs
 * three steps whose order matters: upper-casing, shortening of repetitions, then replacing
 * character by character from the code word table. The shortening and the table know letters in
 * upper case, apart from ß, so both depend on the first step. The table is built once and shared
 * by the lookups.
 */
#include "BuchstabierenC.h"

#include <QHash>

namespace {

struct TCodewort
{
    char16_t C;
    const char16_t *Wort;
};

// Each word ends in a space, so the spelled text is made by plain appending. Digits have no entry:
// a count written by WiederholungenKuerzen is therefore spoken as the digit itself.
constexpr TCodewort Codewoerter[] = {
    {u' ', u"Leer "},
    {u'!', u"Rufzeichen "},
    {u'"', u"Anführung "},
    {u'#', u"Raute "},
    {u'$', u"Dollar "},
    {u'%', u"Prozent "},
    {u'&', u"Kaufmännisches Und "},
    {u'\'', u"Apostroph "},
    {u'(', u"Klammer auf "},
    {u')', u"Klammer zu "},
    {u'*', u"Stern "},
    {u'+', u"Plus "},
    {u',', u"Komma "},
    {u'-', u"Bindestrich "},
    {u'.', u"Punkt "},
    {u'/', u"Schrägstrich "},
    {u':', u"Doppelpunkt "},
    {u';', u"Strichpunkt "},
    {u'<', u"Kleiner als "},
    {u'=', u"Ist gleich "},
    {u'>', u"Größer als "},
    {u'?', u"Fragezeichen "},
    {u'@', u"Klammeraffe "},
    {u'A', u"Anton "},
    {u'B', u"Berta "},
    {u'C', u"Cäsa "},
    {u'D', u"Dora "},
    {u'E', u"Emil "},
    {u'F', u"Friedrich "},
    {u'G', u"Gustav "},
    {u'H', u"Heinrich "},
    {u'I', u"Ida "},
    {u'J', u"Jürgen "},
    {u'K', u"Konrad "},
    {u'L', u"Ludwig "},
    {u'M', u"Martha "},
    {u'N', u"Nordpol "},
    {u'O', u"Otto "},
    {u'P', u"Paula "},
    {u'Q', u"Q "},
    {u'R', u"Richard "},
    {u'S', u"Siegfried "},
    {u'T', u"Theodor "},
    {u'U', u"Ulrich "},
    {u'V', u"Viktor "},
    {u'W', u"Walter "},
    {u'X', u"Xaver "},
    {u'Y', u"Y "},
    {u'Z', u"Zeppelin "},
    {u'[', u"Eckige Klammer auf "},
    {u'\\', u"Backslash "},
    {u']', u"Eckige Klammer zu "},
    {u'_', u"Unterstrich "},
    {u'{', u"Geschweifte Klammer auf "},
    {u'|', u"Verkettung "},
    {u'}', u"Geschweifte Klammer zu "},
    {u'~', u"Tilde "},
    {u'§', u"Paragraph "},
    {u'Ä', u"Umlaut A "},
    {u'Ö', u"Österreich "},
    {u'Ü', u"Übel "},
    {u'ß', u"Scharfes s "},
};

// The characters whose repetitions are counted, in the order they are counted.
constexpr char16_t WiederholungsZeichen[] = u" ABCDEFGHIJKLMNOPQRSTUVWXYZÖÄÜß<>|@\\~{}[],;.:-_#'+*!\"§$%&/()=?";
// 62 characters and the terminating zero, at which the loop in WiederholungenKuerzen stops. The
// check also fails when the compiler reads the umlauts in a wrong source encoding, because each
// would become several characters.
static_assert(sizeof(WiederholungsZeichen) / sizeof(char16_t) == 62 + 1);

const QHash<char16_t, QString> &CodewortTabelle()
{
    static const QHash<char16_t, QString> tabelle = [] {
        QHash<char16_t, QString> t;
        for (const TCodewort &c : Codewoerter)
            t.insert(c.C, QString::fromUtf16(c.Wort));
        return t;
    }();
    return tabelle;
}

// Upper case of one character in the locale; mappings that would change the length (ß to SS)
// fall back to the single-character mapping, which keeps ß.
QString GrossZeichen(QStringView zeichen, const QLocale &locale)
{
    // Expects one character, that is one UTF-16 unit or a complete surrogate pair; the last branch
    // reads two units without checking.
    const QString gross = locale.toUpper(zeichen.toString());
    if (gross.size() == zeichen.size())
        return gross;
    if (zeichen.size() == 1)
        return QString(zeichen[0].toUpper());
    const char32_t gross32 = QChar::toUpper(QChar::surrogateToUcs4(zeichen[0], zeichen[1]));
    return QString::fromUcs4(&gross32, 1);
}

// The text upper-cased character by character, ß kept. The runs between two ß go to the locale
// whole; only a run whose length would change is mapped one character at a time.
QString GrossProZeichen(const QString &text, const QLocale &locale)
{
    QString r;
    r.reserve(text.size());
    // Appends the upper-cased half-open range from von up to but not including bis; an empty range
    // adds nothing.
    const auto lauf = [&](qsizetype von, qsizetype bis) {
        const QStringView teil = QStringView(text).mid(von, bis - von);
        if (teil.isEmpty())
            return;
        const QString gross = locale.toUpper(teil.toString());
        // Equal length is taken as proof that no character grew. A run holding the ligature ﬁ
        // grows to FI and goes through the loop below instead.
        if (gross.size() == teil.size()) {
            r += gross;
            return;
        }
        for (qsizetype i = 0; i < teil.size(); ++i) {
            const qsizetype len =
                teil[i].isHighSurrogate() && i + 1 < teil.size() && teil[i + 1].isLowSurrogate() ? 2 : 1;
            r += GrossZeichen(teil.mid(i, len), locale);
            i += len - 1;
        }
    };
    // "Straße" is split into the runs "Stra" and "e" and becomes "STRAßE".
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'ß') {
            lauf(start, i);
            r += text[i];
            start = i + 1;
        }
    }
    // The rest after the last ß, or the whole text when there is none.
    lauf(start, text.size());
    return r;
}

} // namespace

// A lower-case letter other than ß yields an empty string, since the caller is expected to have
// upper-cased it.
QString Codewort(QChar c)
{
    return CodewortTabelle().value(c.unicode());
}

QString WiederholungenKuerzen(const QString &Text)
{
    QString s = Text;
    for (const char16_t *z = WiederholungsZeichen; *z; ++z) {
        const QChar c(*z);
        if (!s.contains(c))
            continue;
        // Counting down takes the longest run first: "AAA" becomes "3A" at n = 3, and the single A
        // left is too short for n = 2. Counting up would leave "2AA". The digits written here are
        // not in the counted set, so the passes for later characters leave them alone.
        for (int n = 9; n >= 2; --n)
            s.replace(QString(n, c), QString(QChar(u'0' + n)) + c);
    }
    return s;
}

QString GetBuchstabierenText(const QString &Text, const QLocale &locale)
{
    // Upper-casing comes first so that "Aa" counts as a repetition: it becomes "AA", then "2A",
    // and is spelled "2 Anton".
    const QString gross = GrossProZeichen(Text, locale);
    const QString kurz = WiederholungenKuerzen(gross);

    QString r;
    r.reserve(kurz.size() * 8);
    const auto &tabelle = CodewortTabelle();
    for (qsizetype i = 0; i < kurz.size(); ++i) {
        const auto it = tabelle.constFind(kurz[i].unicode());
        if (it != tabelle.constEnd()) {
            r += it.value();
            continue;
        }
        // A surrogate pair is one character and stays together.
        r += kurz[i];
        if (kurz[i].isHighSurrogate() && i + 1 < kurz.size() && kurz[i + 1].isLowSurrogate())
            r += kurz[++i];
        r += u' ';
    }
    // Drops the space that the last word or character brought along; an empty text stays empty.
    qsizetype b = r.size();
    while (b > 0 && r[b - 1].isSpace())
        --b;
    r.truncate(b);
    return r;
}
