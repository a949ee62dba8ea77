#pragma once
// Which characters of a typed line differ from the line it should have been, found by
// aligning the two with the smallest number of edits (Levenshtein with back-trace).
#include "StatistikTypen.h"

#include <QChar>
#include <QString>
#include <QVector>
#include <cstdint>

enum TAbweichungsArt : std::uint8_t {
    aFalsch,     // Getippt in place of Erwartet
    aFehlt,      // Erwartet was not typed
    aZuViel,     // Getippt has no place in the line
    aGrossKlein, // the right letter in the wrong case
};

struct TAbweichung
{
    TAbweichungsArt Art = aFalsch;
    QChar Erwartet;         // null for aZuViel
    QChar Getippt;          // null for aFehlt
    qsizetype Position = 0; // in the template; where the extra character was inserted for aZuViel

    bool operator==(const TAbweichung &) const = default;
};

// Without GrossKleinS the case of letters does not count, as in the line check, and the
// characters are reported in lower case so that "E" and "e" are one key.
QVector<TAbweichung> ZeileAbgleichen(const QString &Getippt, const QString &Soll, bool GrossKleinS);

// Wrong keystrokes of one wrong Enter: each wrong, extra or wrongly cased character is one,
// and so is each missing character inside the typed text. The missing end of a line sent
// too early counts once, as the one premature Enter, so a line broken off after three
// letters does not count as dozens of mistakes.
int FalscheAnschlaege(const QVector<TAbweichung> &abweichungen, qsizetype sollLaenge);

// Adds the differences to a confusion list (counted per pair of characters).
void VerwechslungenZaehlen(const QVector<TAbweichung> &abweichungen, QVector<TVerwechslung> &liste);
