/*
 * Builds typing drills from a set of keys and lists of German words. TastenPruefen reduces the
 * input to distinct keys, WortlistenLaden supplies the words, and UebungMachen fills word lines
 * and phrases from a TWortquelle before key lines make up the rest. UebungsText and TastenNennen
 * turn the result into file text and spoken names. One TZufall serves the whole drill, so an
 * added, dropped or moved draw changes everything drawn after it, even with the same start value.
 */
#include "UebungC.h"

#include "KwTextFile.h"
#include "SpracheCharTextC.h"
#include "ZeilenC.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <random>

namespace {

// About what a beginner reads and types at one go.
constexpr qsizetype ZeilenLaenge = 36;
// Tries to find a line that is not in the file yet before that part of the drill gives up.
constexpr int Versuche = 200;

const QString SystemWoerterliste = QStringLiteral("/usr/share/dict/ngerman");

bool Kleinbuchstabe(QChar c)
{
    // An explicit list, not QChar::isLower, so that a word with a letter such as é is refused.
    return (c >= u'a' && c <= u'z') || c == u'ä' || c == u'ö' || c == u'ü' || c == u'ß';
}

bool Grossbuchstabe(QChar c)
{
    return (c >= u'A' && c <= u'Z') || c == u'Ä' || c == u'Ö' || c == u'Ü';
}

// std::shuffle and the distributions differ between standard libraries; the engine itself does
// not, so the drill stays the same on every machine.
class TZufall
{
public:
    explicit TZufall(quint32 AStartwert) : FGen(AStartwert) {}
    // Yields 0 to n - 1. The check for 0 prevents a division by zero.
    quint32 Unter(quint32 n) { return n == 0 ? 0 : quint32(FGen() % n); }
    template <typename T>
    void Mischen(QList<T> &l)
    {
        // Fisher-Yates from the back: place i swaps with a random place from 0 to i, itself
        // included.
        for (qsizetype i = l.size() - 1; i > 0; --i)
            l.swapItemsAt(i, qsizetype(Unter(quint32(i + 1))));
    }

private:
    std::mt19937 FGen;
};

// "{{" starts a marker in a training file and would be taken out of the line when it is read.
bool Schreibbar(const QString &zeile)
{
    return !zeile.contains(QLatin1String("{{"));
}

QString Gruppen(const QStringList &gruppen)
{
    QString zeile;
    for (const QString &g : gruppen) {
        // The 1 is the blank between groups. Nine groups of three take 27 + 8 = 35 characters; a
        // tenth would make 39 and is left out. The first group goes in whatever its length.
        if (!zeile.isEmpty() && zeile.size() + 1 + g.size() > ZeilenLaenge)
            break;
        if (!zeile.isEmpty())
            zeile += u' ';
        zeile += g;
    }
    return zeile;
}

// The keys alone: first each one thrice, then each pair, then groups at random.
QString Tastenzeile(const QString &tasten, int nr, TZufall &z)
{
    QStringList gruppen;
    const qsizetype n = tasten.size();
    if (nr == 0) {
        // Cycles through the keys until there are twelve groups: "ab" gives aaa bbb aaa and so on.
        // Gruppen cuts off what does not fit.
        for (int i = 0; i < 12; ++i)
            gruppen << QString(3, tasten.at(i % n));
    } else if (nr == 1 && n > 1) {
        // Ordered pairs, so "abc" gives ab ac ba bc ca cb. Twelve pairs fill a line with 35
        // characters; with five keys there are 20 pairs and the later ones are cut off.
        for (qsizetype a = 0; a < n; ++a)
            for (qsizetype b = 0; b < n; ++b)
                if (a != b)
                    gruppen << QString(tasten.at(a)) + tasten.at(b);
    } else {
        for (int i = 0; i < 12; ++i) {
            QString g;
            const quint32 laenge = 1 + z.Unter(4);
            for (quint32 k = 0; k < laenge; ++k)
                g += tasten.at(qsizetype(z.Unter(quint32(n))));
            gruppen << g;
        }
    }
    return Gruppen(gruppen);
}

// The words, and for keys that no word holds (digits, punctuation) the pieces that practise them
// in words: "Haus," "Tor-Weg", "37".
class TWortquelle
{
public:
    TWortquelle(const QString &tasten, const QList<QStringList> &wortlisten, TZufall &z) : FZufall(z)
    {
        // Shared by all lists: a word found in two of them stays with the earlier one.
        QSet<QString> gesehen;
        for (const QStringList &liste : wortlisten) {
            QStringList neu;
            for (const QString &w : liste)
                if (WortTauglich(w) && !gesehen.contains(w)) {
                    gesehen.insert(w);
                    neu << w;
                }
            // Shuffled list by list, so the words of an earlier list are still used up before
            // those of a later one.
            z.Mischen(neu);
            FAlle << neu;
        }
        for (QChar t : tasten) {
            if (t.isDigit()) {
                FZiffern += t;
                FTasten += t;
            } else if (!t.isLetter()) {
                // Punctuation is practised attached to words, so without words such a key has no
                // pieces. Digits need none.
                if (!FAlle.isEmpty())
                    FTasten += t;
            } else {
                QStringList mit;
                // The search minds the case: the key h is not served by "Haus". The shuffled order
                // of FAlle carries over.
                for (const QString &w : std::as_const(FAlle))
                    if (w.contains(t))
                        mit << w;
                if (!mit.isEmpty()) {
                    FMit.insert(t, mit);
                    FTasten += t;
                }
            }
        }
    }

    bool Leer() const { return FTasten.isEmpty(); }

    // The next piece for the keys in turn; empty when every key has run out of unused words.
    QString Naechstes()
    {
        while (!FTasten.isEmpty()) {
            // The keys take turns. One that has nothing left is removed, so the loop ends with a
            // piece or with no keys.
            const qsizetype i = FReihe++ % FTasten.size();
            const QString s = Stueck(FTasten.at(i));
            if (!s.isEmpty())
                return s;
            FTasten.remove(i, 1);
        }
        return {};
    }

    // A word already drilled, for phrases once the unused ones are gone.
    QString Wiederholt()
    {
        if (FBenutzt.isEmpty())
            return {};
        return FBenutzt.at(qsizetype(FZufall.Unter(quint32(FBenutzt.size()))));
    }

private:
    QString Unbenutzt(const QStringList &liste)
    {
        // FVergeben is common to all keys, so a word given out for one key is not offered again
        // for another.
        for (const QString &w : liste)
            if (!FVergeben.contains(w)) {
                FVergeben.insert(w);
                return w;
            }
        return {};
    }

    QString Stueck(QChar t)
    {
        QString s;
        if (t.isDigit()) {
            // Numbers of one to three of the drilled digits; a few tries before they count as used up.
            for (int versuch = 0; versuch < 20 && (s.isEmpty() || FVergeben.contains(s)); ++versuch) {
                s.clear();
                const quint32 laenge = 1 + FZufall.Unter(3);
                for (quint32 k = 0; k < laenge; ++k)
                    s += FZiffern.at(qsizetype(FZufall.Unter(quint32(FZiffern.size()))));
            }
            if (FVergeben.contains(s))
                return {};
            FVergeben.insert(s);
        } else if (t.isLetter()) {
            s = Unbenutzt(FMit.value(t));
        } else {
            s = Unbenutzt(FAlle);
            if (s.isEmpty())
                return {};
            if (t == u'-') {
                // A hyphen needs two unused words. If only one is left, it is spent without a
                // piece and the key is finished.
                const QString zweites = Unbenutzt(FAlle);
                if (zweites.isEmpty())
                    return {};
                s += t + zweites;
            } else {
                s += t;
            }
        }
        // Records every piece given out, numbers and words with punctuation included, for
        // Wiederholt to draw on.
        if (!s.isEmpty())
            FBenutzt << s;
        return s;
    }

    TZufall &FZufall;
    QStringList FAlle;
    QHash<QChar, QStringList> FMit;
    QString FTasten; // keys that still have pieces
    QString FZiffern;
    QSet<QString> FVergeben;
    QStringList FBenutzt;
    qsizetype FReihe = 0;
};

} // namespace

quint32 UebungStartwert(const QString &ATasten, quint32 ANummer)
{
    quint32 h = 2166136261u; // FNV-1a: unlike qHash, not seeded anew in every process
    for (QChar c : ATasten) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    // The multiplier is odd, so different numbers give different start values for the same keys.
    return h ^ (ANummer * 2654435761u);
}

QList<QStringList> WortlistenLaden(const QString &AProgrammOrdner)
{
    // The block list is optional: if it is absent or cannot be read, this stays empty and
    // WoerterSperren returns the words unchanged.
    QStringList gesperrt;
    try {
        const QString datei = QDir(AProgrammOrdner).filePath(QStringLiteral("Config/Woerter-gesperrt.txt"));
        if (QFileInfo(datei).isFile())
            gesperrt = WoerterLaden(datei);
    } catch (const ETextFileError &) {
    }
    QList<QStringList> listen;
    // The program's own list comes first, and TWortquelle therefore uses its words before those of
    // the system dictionary.
    for (const QString &datei :
         {QDir(AProgrammOrdner).filePath(QStringLiteral("Config/Woerter.txt")), SystemWoerterliste}) {
        if (!QFileInfo(datei).isFile())
            continue;
        try {
            const QStringList woerter = WoerterLaden(datei);
            // Only the system dictionary is reduced to base forms; the program's list is used with
            // its inflected words.
            listen << WoerterSperren(datei == SystemWoerterliste ? Grundformen(woerter) : woerter, gesperrt);
        } catch (const ETextFileError &) {
        }
    }
    return listen;
}

QStringList WoerterSperren(const QStringList &AWoerter, const QStringList &AGesperrt)
{
    if (AGesperrt.isEmpty())
        return AWoerter;
    QStringList anfaenge;
    for (const QString &g : AGesperrt)
        anfaenge << g.toLower();
    QStringList woerter;
    for (const QString &w : AWoerter) {
        const QString klein = w.toLower();
        // A blocked entry works as a beginning and ignores case: "haus" also removes "Hausbau".
        if (std::none_of(anfaenge.cbegin(), anfaenge.cend(), [&](const QString &a) { return klein.startsWith(a); }))
            woerter << w;
    }
    return woerter;
}

QStringList WoerterLaden(const QString &ADatei)
{
    QStringList woerter;
    for (const QString &zeile : SplitTextLines(LoadTextFromFile(ADatei))) {
        const QString w = TrimText(zeile);
        if (!w.isEmpty() && !w.startsWith(u'#'))
            woerter << w;
    }
    return woerter;
}

QStringList Grundformen(const QStringList &AWoerter)
{
    static const char16_t *const endungen[] = {
        u"e",   u"n",   u"em",   u"en",  u"er",   u"es", u"s",   u"st",  u"est", u"t",    u"et",   u"te",   u"ten",
        u"tes", u"tet", u"test", u"ste", u"sten", u"nd", u"end", u"ern", u"ere", u"eren", u"erer", u"eres", u"erem"};
    // Built from the full list, before WortTauglich sorts out, so a base form too long for a drill
    // still exposes its shorter inflections.
    const QSet<QString> alle(AWoerter.cbegin(), AWoerter.cend());
    const auto gebeugt = [&](const QString &w) {
        for (const char16_t *e : endungen) {
            const QStringView endung(e);
            // At least three letters must remain as the stem, otherwise short words would lose
            // what merely looks like an ending.
            if (w.size() - endung.size() < 3 || !w.endsWith(endung))
                continue;
            // The stem itself, or the infinitive of a verb form ("spießt" from "spießen").
            const QString stamm = w.left(w.size() - endung.size());
            // "spießt" loses "t" and leaves "spieß"; if that is not in the list, "spießen" is
            // tried. The test against w matters because stem and ending can add up to the word
            // itself, as with "lauf" and "en".
            for (const QString &f : {stamm, stamm + QLatin1String("en"), stamm + u'n', stamm + u'e'})
                if (f != w && alle.contains(f))
                    return true;
        }
        return false;
    };
    QStringList r;
    for (const QString &w : AWoerter)
        if (WortTauglich(w) && !gebeugt(w))
            r << w;
    return r;
}

bool WortTauglich(QStringView AWort)
{
    // Three to nine letters, with a capital allowed only at the front, which also keeps out
    // abbreviations such as "DNA".
    if (AWort.size() < 3 || AWort.size() > 9)
        return false;
    if (!Kleinbuchstabe(AWort.front()) && !Grossbuchstabe(AWort.front()))
        return false;
    for (QChar c : AWort.mid(1))
        if (!Kleinbuchstabe(c))
            return false;
    return true;
}

QString TastenPruefen(const QString &AEingabe, QString &ATasten)
{
    ATasten.clear();
    for (QChar c : AEingabe) {
        // Blanks, tabs and repeats are passed over and the first order is kept, so "f j f" becomes
        // "fj". Upper and lower case count as different keys.
        if (c == u' ' || c == u'\t' || ATasten.contains(c))
            continue;
        // A character outside the basic plane takes two QChars, while the drill treats each QChar
        // as one key. On a refusal ATasten keeps what was accepted so far, so use it only if the
        // returned reason is empty.
        if (c.isSurrogate() || !c.isPrint() || c.isSpace())
            return QStringLiteral("Das Zeichen U+%1 ist keine Taste, die sich üben lässt.")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
        // The training file turns these into a plain quotation mark when it is read.
        if (c == u'“' || c == u'”')
            return QStringLiteral("Das Zeichen %1 lässt sich in einer Trainingsdatei nicht üben.").arg(c);
        ATasten += c;
    }
    if (ATasten.isEmpty())
        return QStringLiteral("Es ist keine Taste angegeben.");
    if (ATasten.size() > UebungMaxTasten)
        return QStringLiteral("Höchstens %1 Tasten auf einmal; angegeben sind %2.")
            .arg(UebungMaxTasten)
            .arg(ATasten.size());
    return {};
}

TUebung UebungMachen(const QString &ATasten, const QList<QStringList> &AWortlisten, int AZeilen,
                     std::optional<quint32> AStartwert)
{
    TUebung u;
    if (ATasten.isEmpty())
        return u;
    const int gesamt = std::clamp(AZeilen, UebungMinZeilen, UebungMaxZeilen);
    // Without a start value it is derived from the keys and the number of lines, so the same call
    // gives the same drill.
    TZufall z(AStartwert.value_or(UebungStartwert(ATasten, quint32(gesamt))));
    TWortquelle quelle(ATasten, AWortlisten, z);
    // Covers all three parts, so no line appears twice in u.Zeilen.
    QSet<QString> vorhanden;
    const auto aufnehmen = [&](QStringList &teil, const QString &zeile) {
        if (zeile.isEmpty() || vorhanden.contains(zeile) || !Schreibbar(zeile))
            return false;
        vorhanden.insert(zeile);
        teil << zeile;
        return true;
    };

    // With 20 lines this plans 5 for keys, 5 for phrases and 10 for words. Without usable pieces
    // the other two are 0 and all 20 go to the keys.
    const int tastenSoll = std::max(3, gesamt / 4);
    const int satzSoll = quelle.Leer() ? 0 : std::max(3, gesamt / 4);
    const int wortSoll = quelle.Leer() ? 0 : gesamt - tastenSoll - satzSoll;

    QStringList woerter;
    QString zeile;
    while (woerter.size() < wortSoll) {
        const QString w = quelle.Naechstes();
        // A line is closed when the next piece would overflow it or when no pieces are left; in
        // the second case the unfinished line is still offered before the loop ends.
        if (w.isEmpty() || (!zeile.isEmpty() && zeile.size() + 1 + w.size() > ZeilenLaenge)) {
            if (!aufnehmen(woerter, zeile) && w.isEmpty())
                break;
            zeile.clear();
        }
        if (w.isEmpty())
            break;
        // The piece that did not fit opens the next line. If the planned number is already
        // reached, it is not written here but can return through Wiederholt.
        zeile += (zeile.isEmpty() ? QString() : QStringLiteral(" ")) + w;
    }

    static const QStringList bindewoerter = {QStringLiteral("und"), QStringLiteral("oder"), QStringLiteral("mit"),
                                             QStringLiteral("ohne"), QStringLiteral("für")};
    const auto wort = [&] {
        // Unused pieces come first. The result is empty only if the source has not given out a
        // single piece.
        const QString w = quelle.Naechstes();
        return w.isEmpty() ? quelle.Wiederholt() : w;
    };
    QStringList saetze;
    for (int versuch = 0; saetze.size() < satzSoll && versuch < Versuche; ++versuch) {
        QString satz = wort();
        if (satz.isEmpty())
            break;
        QStringList drin = {satz};
        for (int teil = 0; teil < 2; ++teil) {
            QString w = wort();
            // Up to five redraws to avoid a word twice in one phrase. With few words left this can
            // fail, and the phrase then stays shorter.
            for (int k = 0; k < 5 && drin.contains(w); ++k)
                w = wort();
            if (drin.contains(w))
                break;
            drin << w;
            const QString dazu = bindewoerter.at(qsizetype(z.Unter(quint32(bindewoerter.size())))) + u' ' + w;
            // Only the second addition is measured against ZeilenLaenge; the first is joined on
            // whatever the length.
            if (teil > 0 && satz.size() + 1 + dazu.size() > ZeilenLaenge)
                break;
            satz += u' ' + dazu;
        }
        // A phrase that already exists is refused but still uses up a try, so the loop ends even
        // with very few words.
        aufnehmen(saetze, satz);
    }

    // Whatever the words could not fill is practised on the keys alone.
    QStringList tasten;
    // Counted from the lines really made, so this part grows when words or phrases fell short.
    // That is why the keys are built last although they come first in the drill.
    const int tastenZeilen = gesamt - int(woerter.size()) - int(saetze.size());
    for (int nr = 0, versuch = 0; tasten.size() < tastenZeilen && versuch < Versuche * gesamt; ++versuch)
        if (aufnehmen(tasten, Tastenzeile(ATasten, nr, z)) || nr < 2)
            ++nr;

    u.Zeilen = tasten + woerter + saetze;
    u.Tastenzeilen = int(tasten.size());
    u.Wortzeilen = int(woerter.size());
    u.Satzzeilen = int(saetze.size());
    return u;
}

QString UebungsText(const TUebung &AUebung)
{
    QString text = AUebung.Titel + QLatin1String("\r\n");
    // Each line is written twice in a row below the title, so three drill lines make a file of
    // seven.
    for (const QString &zeile : AUebung.Zeilen)
        text += zeile + QLatin1String("\r\n") + zeile + QLatin1String("\r\n");
    return text;
}

QString TastenNennen(const QString &ATasten, const TSpracheCharText &ATabelle)
{
    QStringList namen;
    for (QChar c : ATasten) {
        QString name = ATabelle.FindCharStr(QStringView(&c, 1), 0);
        // A character without a name in the table stands for itself, and a capital gets the
        // table's extra word in front if there is one.
        if (name.isEmpty()) {
            name = c;
            const QString gross = ATabelle.GetSonstiges(5);
            if (c.isUpper() && !gross.isEmpty())
                name = gross + u' ' + c;
        }
        namen << name;
    }
    if (namen.size() < 2)
        return namen.join(QString());
    // Three names become "a, s und d" and two become "a und s".
    const QString letzter = namen.takeLast();
    return namen.join(QLatin1String(", ")) + QLatin1String(" und ") + letzter;
}
