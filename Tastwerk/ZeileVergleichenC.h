#pragma once
// Comparing a typed line with the text it should have been.
#include <QString>

struct TVergleich
{
    // Empty exactly when the line was typed correctly. Otherwise the rest of
    // the line from the kept words on (it begins with the space after them).
    QString SprechenText;
    // What remains of the typed text: the typed text itself, or its whole
    // correct words when it is cut back.
    QString GeschriebenText;
    bool Richtig() const { return SprechenText.isEmpty(); }
};

// Without GrossKleinS both texts are compared in lower case (user locale);
// a cut-back text and the rest then come from the lower-cased copies.
TVergleich ZeileVergleichen(const QString &Getippt, const QString &Soll, bool GrossKleinS);

// Drops trailing blanks and control characters.
QString TrimRight(const QString &s);
