#include "SapiBase.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

bool SameTextIgnoringCase(const QString &a, const QString &b)
{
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
    std::stable_sort(entries.begin(), entries.end(), [&](const TTokenEntry &x, const TTokenEntry &y) {
        return collator.compare(x.Description, y.Description) < 0;
    });
}

QStringList Descriptions(const QList<TTokenEntry> &entries)
{
    QStringList out;
    out.reserve(entries.size());
    for (const TTokenEntry &e : entries)
        out << e.Description;
    return out;
}

int FindDescription(const QList<TTokenEntry> &entries, const QString &description)
{
    if (description.isEmpty())
        return -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (SameTextIgnoringCase(entries[i].Description, description))
            return int(i);
    return -1;
}
