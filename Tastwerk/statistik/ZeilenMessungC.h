#pragma once
// Measuring one line while it is typed: keystrokes, typing time and the wrong Enters.
//
// Typing time runs from the line's first key to the Enter that ends it. Time while the
// line, its spelling or its audio text is spoken does not count, and a gap between two
// keys counts at most PauseMs: a learner who stops to think or answers the door has not
// been typing slowly. Taste is on the key path: it neither allocates nor calls out.
#include "StatistikTypen.h"
#include "ZeilenAbgleichC.h"

#include <QDateTime>
#include <array>

// The longest gap between two keys that counts in full as typing.
constexpr qint64 PauseMs = 10000;

// Time spent finding one key, summed over a line or a run.
struct TTastenDauer
{
    QChar Taste;
    int Anzahl = 0;
    qint64 Ms = 0;
};

// One line attempt: from entering a line to typing it right or leaving it.
struct TZeilenVersuch
{
    QDateTime Ende;
    int Zeile = 0; // counted from 1
    QString Text;
    int Anschlaege = 0;
    int FalscheAnschlaege = 0;
    int FalscheEnter = 0;
    qint64 TippMs = 0;
    bool Richtig = false;
    QVector<TVerwechslung> Verwechslungen;
    QVector<TTastenDauer> Tasten;
};

class TZeilenMessung
{
public:
    // A line is entered: what the previous one left is dropped.
    void ZeileBeginnen();
    // Every key the learner sends into the line: characters, Backspace and Enter.
    // Only printable characters are timed per key.
    void Taste(qint64 ms, QChar zeichen);
    // The owner tells when the line, its spelling or its audio text is being spoken.
    // Calls may nest; an end without a beginning is ignored.
    void SprechenBeginnt(qint64 ms);
    void SprechenEndet(qint64 ms);
    // An Enter that found the line wrong; Getippt is the text as it was at that Enter.
    void FalschesEnter(const QString &Getippt, const QString &Soll, bool GrossKleinS);
    // Ends the attempt and starts a new one for the same line.
    TZeilenVersuch ZeileBeenden(bool richtig, int zeile, const QString &text, const QDateTime &ende);

    bool Getippt() const { return FAnschlaege > 0; }
    int Anschlaege() const { return FAnschlaege; }
    qint64 TippMs() const { return FTippMs; }

private:
    // Per-key times of one line go into a fixed buffer; keys beyond it are not timed.
    static constexpr int MaxGetimteTasten = 512;
    struct TGetimt
    {
        char16_t Taste;
        std::int32_t Ms;
    };

    int FAnschlaege = 0;
    int FFalscheAnschlaege = 0;
    int FFalscheEnter = 0;
    qint64 FTippMs = 0;
    qint64 FLetzteTaste = -1;
    qint64 FSprechenSeit = -1;
    int FSprechenTiefe = 0;
    qint64 FGesprochen = 0; // spoken since the last key
    int FGetimt = 0;
    std::array<TGetimt, MaxGetimteTasten> FZeiten{};
    QVector<TVerwechslung> FVerwechslungen;
};
