#pragma once
// Line handling shared by the readers of training, area and position files.
#include <QString>
#include <QStringList>

// Splits at CR LF, a single CR and a single LF. The text ends at its first NUL;
// a line break at the very end adds no empty line.
QStringList SplitTextLines(const QString &text);

// The same lines one by one as views into the text, for texts too large to copy line by line.
class TTextZeilen
{
public:
    explicit TTextZeilen(QStringView text);
    // The next line; false after the last.
    bool Next(QStringView &line);

private:
    QStringView FText;
    qsizetype FPos = 0;
};

// Number of lines SplitTextLines would give, counting stops after limit.
qsizetype CountTextLines(QStringView text, qsizetype limit);

// Removes spaces and control characters (everything up to U+0020) at both ends
// or at the end only; other white space such as U+00A0 stays.
QString TrimText(const QString &s);
QString TrimRightText(const QString &s);
