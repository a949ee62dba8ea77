#pragma once
// Character classes of the line analysis and the blank trimming that the speech texts use.
#include <QString>
#include <QStringView>

namespace VorlageZeichen {

// " ' ( < { [ / ) > } ]
inline bool IsGrenze(char16_t c)
{
    switch (c) {
    case u'"':
    case u'\'':
    case u'(':
    case u'<':
    case u'{':
    case u'[':
    case u'/':
    case u')':
    case u'>':
    case u'}':
    case u']':
        return true;
    default:
        return false;
    }
}

// ! ? , ; . :
inline bool IsSatzzeichen(char16_t c)
{
    switch (c) {
    case u'!':
    case u'?':
    case u',':
    case u';':
    case u'.':
    case u':':
        return true;
    default:
        return false;
    }
}

inline bool IsStrich(char16_t c)
{
    return c == u'-';
}

inline bool IsOeffnend(char16_t c)
{
    return c == u'(' || c == u'<' || c == u'{' || c == u'[' || c == u'/';
}

inline bool IsSchliessend(char16_t c)
{
    return c == u')' || c == u'>' || c == u'}' || c == u']' || c == u'/';
}

// Anything that is not a space, boundary, punctuation or dash.
inline bool IsSchlicht(char16_t c)
{
    return c != u' ' && !IsGrenze(c) && !IsSatzzeichen(c) && !IsStrich(c);
}

// The space and the control characters, as trimming treats them.
inline bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

inline bool IsBlankString(QStringView s)
{
    for (QChar c : s)
        if (!IsBlank(c))
            return false;
    return true;
}

inline QStringView TrimBlanksView(QStringView s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

inline QString TrimBlanks(const QString &s)
{
    return TrimBlanksView(s).toString();
}

inline QString TrimRightBlanks(QString s)
{
    qsizetype b = s.size();
    while (b > 0 && IsBlank(s[b - 1]))
        --b;
    s.truncate(b);
    return s;
}

} // namespace VorlageZeichen
