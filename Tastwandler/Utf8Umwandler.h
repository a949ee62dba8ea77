#pragma once
// The conversion of a UTF-8 text block by block, without decoding it: gives the
// same bytes as decoding the whole text, SonderzeichenErsetzen,
// ZeilenUmwandelnText and encoding the result as UTF-8 again.
#include "Zeilenbrecher.h"

class TUtf8Umwandler
{
public:
    TUtf8Umwandler(int breite, const QString &titel, bool verdoppelnS);

    // Feeds the next bytes of valid UTF-8; a character may be split between two
    // calls. Returns false at the first character outside the Basic Multilingual
    // Plane (widths count UTF-16 units there): the text must then be converted
    // as a QString, and this object takes nothing more.
    bool Verarbeiten(const char *data, qsizetype n);

    // Output finished so far; nothing until the first piece exists, since a
    // text without any piece has an empty result (not even the title).
    QByteArray Abholen();
    // Ends the text and returns the rest of the output.
    QByteArray Beenden();
    // True when the whole result is empty.
    bool LeerS() const { return !FBrecher.StueckS(); }

private:
    void Teil(const char *s, qsizetype n);

    TZeilenbrecher<char> FBrecher;
    char FRest[4] = {};
    qsizetype FRestLaenge = 0;
    bool FAbbruchS = false;
};
