/*
 * Cuts text into lines and strips blanks from its ends. SplitTextLines copies the lines, while
 * TTextZeilen walks the text by position and hands out views that are valid only as long as that
 * text. CountTextLines counts with the walker, so both loops must keep the same rules for breaks
 * and NUL.
 */
#include "ZeilenC.h"

QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    const QChar *p = text.constData();
    qsizetype end = text.indexOf(QChar(u'\0'));
    if (end < 0)
        end = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < end) {
        const char16_t c = p[i].unicode();
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // CR LF is one break; without the extra step the LF would add an empty line.
            if (c == u'\r' && i + 1 < end && p[i + 1].unicode() == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Text after the last break: "a" plus LF gives one line, not two.
    if (start < end)
        lines.append(text.mid(start, end - start));
    return lines;
}

TTextZeilen::TTextZeilen(QStringView text) : FText(text)
{
    const qsizetype end = text.indexOf(QChar(u'\0'));
    if (end >= 0)
        FText.truncate(end);
}

bool TTextZeilen::Next(QStringView &line)
{
    const qsizetype n = FText.size();
    if (FPos >= n)
        return false;
    const QChar *p = FText.data();
    qsizetype i = FPos;
    while (i < n && p[i] != u'\r' && p[i] != u'\n')
        ++i;
    line = FText.sliced(FPos, i - FPos);
    if (i < n)
        i += (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n') ? 2 : 1;
    FPos = i;
    return true;
}

qsizetype CountTextLines(QStringView text, qsizetype limit)
{
    TTextZeilen zeilen(text);
    QStringView line;
    qsizetype n = 0;
    // Stops at limit + 1, which tells the caller there are more: ten lines with limit 2 give 3.
    while (n <= limit && zeilen.Next(line))
        ++n;
    return n;
}

QString TrimText(const QString &s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s.at(a).unicode() <= 0x20)
        ++a;
    while (b > a && s.at(b - 1).unicode() <= 0x20)
        --b;
    return (a == 0 && b == s.size()) ? s : s.mid(a, b - a);
}

QString TrimRightText(const QString &s)
{
    qsizetype b = s.size();
    while (b > 0 && s.at(b - 1).unicode() <= 0x20)
        --b;
    return b == s.size() ? s : s.left(b);
}
