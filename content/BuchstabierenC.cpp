#include "BuchstabierenC.h"

#include <QHash>

namespace {

struct TCodewort
{
    char16_t C;
    const char16_t *Wort;
};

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
constexpr char16_t WiederholungsZeichen[] =
    u" ABCDEFGHIJKLMNOPQRSTUVWXYZÖÄÜß<>|@\\~{}[],;.:-_#'+*!\"§$%&/()=?";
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
QString GrossZeichen(const QString &zeichen, const QLocale &locale)
{
    if (zeichen == u"ß")
        return zeichen;
    const QString gross = locale.toUpper(zeichen);
    if (gross.size() == zeichen.size())
        return gross;
    if (zeichen.size() == 1)
        return QString(zeichen[0].toUpper());
    const char32_t gross32 = QChar::toUpper(QChar::surrogateToUcs4(zeichen[0], zeichen[1]));
    return QString::fromUcs4(&gross32, 1);
}

} // namespace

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
        for (int n = 9; n >= 2; --n)
            s.replace(QString(n, c), QString(QChar(u'0' + n)) + c);
    }
    return s;
}

QString GetBuchstabierenText(const QString &Text, const QLocale &locale)
{
    QString gross;
    gross.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const qsizetype len =
            Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate() ? 2 : 1;
        gross += GrossZeichen(Text.mid(i, len), locale);
        i += len - 1;
    }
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
    qsizetype b = r.size();
    while (b > 0 && r[b - 1].isSpace())
        --b;
    r.truncate(b);
    return r;
}
