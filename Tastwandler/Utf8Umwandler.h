#pragma once
// The conversion of a UTF-8 file's bytes block by block, without decoding them:
// gives the same bytes as reading the file as UTF-8, SonderzeichenErsetzen,
// ZeilenUmwandelnText and writing the result as UTF-8 again. It checks the bytes
// on the way as strictly as the file type detection does, so that the file's
// whole check and the conversion are one pass.
#include "Zeilenbrecher.h"

#include <QByteArrayView>

class TUtf8Umwandler
{
public:
    enum TAbbruch {
        KeinAbbruch,
        // A character outside the Basic Multilingual Plane: widths count UTF-16
        // units there, so the text has to be converted as a QString.
        AusserhalbBmp,
        // Not strict UTF-8, or no multi-byte character at all: the file is read as ANSI.
        KeinUtf8,
    };

    TUtf8Umwandler(int breite, const QString &titel, bool verdoppelnS);

    // Feeds the next bytes; a character may be split between two calls. Returns
    // false once the conversion is given up (see Abbruch); nothing more is taken then.
    bool Verarbeiten(const char *data, qsizetype n);
    // Output finished so far, valid until the next call; nothing until the first
    // piece exists, since a text without any piece has an empty result (not even
    // the title). FertigVerwerfen drops it once it is written.
    QByteArrayView Fertig() const;
    void FertigVerwerfen();
    // Ends the text and returns the rest of the output; check Abbruch afterwards.
    QByteArray Beenden();

    TAbbruch Abbruch() const { return FAbbruch; }
    // True when the whole result is empty.
    bool LeerS() const { return !FBrecher.StueckS(); }

private:
    void Folge(const unsigned char *u, qsizetype laenge);

    TZeilenbrecher<char> FBrecher;
    unsigned char FRest[4] = {};
    qsizetype FRestLaenge = 0;
    bool FMehrbyteS = false;
    TAbbruch FAbbruch = KeinAbbruch;
};
