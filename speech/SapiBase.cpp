/*
 * Compares, sorts and searches the voice lists that both bindings share. SortTokenEntries puts
 * German entries in front, and GermanCount relies on that order. An index returned by the searches
 * refers to the sorted list, while Position leads back to the token.
 */
#include "SapiBase.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

bool SameTextIgnoringCase(const QString &a, const QString &b)
{
    // Characters are compared one to one, so texts of different length never match: "ß" and "SS"
    // count as different.
    if (a.size() != b.size())
        return false;
    const auto lower = [](QChar c) {
        if (c >= u'A' && c <= u'Z')
            return QChar(c.unicode() + 32);
        return c.toLower();
    };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

void SortTokenEntries(QList<TTokenEntry> &entries)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Keys once per entry: the speech service lists thousands of voices.
    std::vector<std::pair<QCollatorSortKey, TTokenEntry>> keyed;
    keyed.reserve(std::size_t(entries.size()));
    for (TTokenEntry &e : entries)
        keyed.emplace_back(collator.sortKey(e.Description.toCaseFolded()),
                           std::move(e)); // folded: the C locale ignores the case setting
    // Stable, so voices with equal keys keep their enumeration order and the list comes out the
    // same on each reading.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &x, const auto &y) {
        if (x.second.German != y.second.German)
            return x.second.German;
        return x.first.compare(y.first) < 0;
    });
    entries.clear();
    for (auto &k : keyed)
        entries.push_back(std::move(k.second));
}

QStringList Descriptions(const QList<TTokenEntry> &entries)
{
    QStringList out;
    out.reserve(entries.size());
    for (const TTokenEntry &e : entries)
        out << e.Description;
    return out;
}

// With duplicate descriptions the first entry wins, so a later one cannot be reached by its text.
int FindDescription(const QList<TTokenEntry> &entries, const QString &description)
{
    if (description.isEmpty())
        return -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (SameTextIgnoringCase(entries[i].Description, description))
            return int(i);
    return -1;
}

int FindFormerDescription(const QList<TTokenEntry> &entries, const QString &description)
{
    if (description.isEmpty())
        return -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!entries[i].Former.isEmpty() && SameTextIgnoringCase(entries[i].Former, description))
            return int(i);
    return -1;
}

bool GermanLanguage(const QString &language)
{
    // "gmw/de-AT" is cut to "de-AT", and a tag without a slash stays whole. Requiring a separator
    // after "de" keeps out longer codes that merely begin with these letters.
    const QString tag = language.section(u'/', -1); // espeak-ng names its family first
    return tag.compare(QLatin1String("de"), Qt::CaseInsensitive) == 0 ||
           tag.startsWith(QLatin1String("de-"), Qt::CaseInsensitive) ||
           tag.startsWith(QLatin1String("de_"), Qt::CaseInsensitive);
}

int GermanCount(const QList<TTokenEntry> &entries)
{
    int n = 0;
    // Stops at the first entry that is not German, so an unsorted list would be counted too low.
    while (n < entries.size() && entries[n].German)
        ++n;
    return n;
}
