/*
 * Looks up and replaces single values in INI text held in memory, without touching a file. Both
 * public functions cut the text into lines and walk them once, remembering whether the current
 * line lies in the wanted section. Reading stops at the first match; writing copies the other
 * lines through and puts in one new entry.
 */
#include "KwIniText.h"

#include <QStringList>
#include <QStringView>

namespace {

// Splits at CR LF, CR or LF without producing a final empty line.
QList<QStringView> SplitLines(const QString &text)
{
    // The views point into text and are valid only as long as it is. "a\r\n\r\nb" gives "a", ""
    // and "b", so blank lines survive a rewrite.
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(QStringView(text).mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(QStringView(text).mid(start));
    return lines;
}

bool IsSection(QStringView line, QStringView &name)
{
    const QStringView t = line.trimmed();
    // Blanks around and inside the brackets are ignored: " [ Main ] " yields "Main".
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool IsKey(QStringView line, QStringView key, QStringView &value)
{
    const qsizetype eq = line.indexOf(u'=');
    // The first equals sign divides the line, so "a=b=c" has the key "a" and the value "b=c".
    if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    value = line.mid(eq + 1);
    return true;
}

} // namespace

QString IniReadString(const QString &text, const QString &section, const QString &key, const QString &defaultValue)
{
    bool inSection = false;
    for (QStringView line : SplitLines(text)) {
        QStringView name;
        if (IsSection(line, name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QStringView value;
        if (inSection && IsKey(line, key, value))
            return value.trimmed().toString();
    }
    return defaultValue;
}

QString IniWriteString(const QString &text, const QString &section, const QString &key, const QString &value)
{
    QStringList out;
    bool inSection = false, done = false, sectionSeen = false;
    const QString entry = key + u'=' + value;
    for (QStringView line : SplitLines(text)) {
        QStringView name;
        if (IsSection(line, name)) {
            // The wanted section ends here without the key, so the entry goes in just before the
            // next header.
            if (inSection && !done) {
                out.append(entry);
                done = true;
            }
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            out.append(line.toString());
            continue;
        }
        QStringView old;
        if (inSection && !done && IsKey(line, key, old)) {
            out.append(entry);
            done = true;
            continue;
        }
        out.append(line.toString());
    }
    if (!done) {
        // If the section was seen but nothing is done yet, it is the last one, and appending at
        // the end still lands inside it.
        if (!sectionSeen)
            out.append(u'[' + section + u']');
        out.append(entry);
    }
    // Whatever line ends came in, the result has CR LF throughout, including after the last line.
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
