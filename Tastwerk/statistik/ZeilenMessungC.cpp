/*
 * Collects the figures of one line attempt from events its owner reports. Taste adds up the gaps
 * between keys, less the time reported as spoken through SprechenBeginnt and SprechenEndet, and
 * FalschesEnter adds the mistakes found by the alignment. ZeileBeenden packs everything into a
 * TZeilenVersuch and resets the counters. No clock is read here, so all the ms values passed in
 * must come from the same one.
 */
#include "ZeilenMessungC.h"

#include <QHash>

void TZeilenMessung::ZeileBeginnen()
{
    FAnschlaege = 0;
    FFalscheAnschlaege = 0;
    FFalscheEnter = 0;
    FTippMs = 0;
    // No key yet: the first key of a line has no gap before it and only sets the starting point.
    FLetzteTaste = -1;
    FGesprochen = 0;
    FGetimt = 0;
    FVerwechslungen.clear();
    // A voice still speaking goes on into the new line; its time counts from the first key.
}

void TZeilenMessung::Taste(qint64 ms, QChar zeichen)
{
    if (FLetzteTaste >= 0) {
        qint64 gesprochen = FGesprochen;
        // A voice that is still speaking has not reached FGesprochen yet, so its part since the
        // last key is added here.
        if (FSprechenTiefe > 0)
            gesprochen += ms - std::max(FSprechenSeit, FLetzteTaste);
        // Last key at 1000, speech from 1400 to 2400, next key at 3000: 2000 less 1000 spoken
        // leaves 1000. The limits keep the gap from going negative and let it fit the 32 bits of
        // the buffer.
        const qint64 luecke = std::clamp<qint64>(ms - FLetzteTaste - gesprochen, 0, PauseMs);
        FTippMs += luecke;
        if (zeichen.unicode() >= 32 && FGetimt < MaxGetimteTasten)
            FZeiten[std::size_t(FGetimt++)] = {zeichen.unicode(), std::int32_t(luecke)};
    }
    FLetzteTaste = ms;
    FGesprochen = 0;
    ++FAnschlaege;
}

void TZeilenMessung::SprechenBeginnt(qint64 ms)
{
    if (FSprechenTiefe++ == 0)
        FSprechenSeit = ms;
}

void TZeilenMessung::SprechenEndet(qint64 ms)
{
    if (FSprechenTiefe == 0)
        return;
    if (--FSprechenTiefe > 0)
        return;
    // Only what was spoken after the last key lies in the gap before the next one.
    if (FLetzteTaste >= 0)
        FGesprochen += std::max<qint64>(0, ms - std::max(FSprechenSeit, FLetzteTaste));
    FSprechenSeit = -1;
}

void TZeilenMessung::FalschesEnter(const QString &Getippt, const QString &Soll, bool GrossKleinS)
{
    const QVector<TAbweichung> abweichungen = ZeileAbgleichen(Getippt, Soll, GrossKleinS);
    ++FFalscheEnter;
    // An Enter judged wrong counts as at least one mistake, even if the alignment finds no
    // difference.
    FFalscheAnschlaege += std::max(1, FalscheAnschlaege(abweichungen, Soll.size()));
    VerwechslungenZaehlen(abweichungen, FVerwechslungen);
}

TZeilenVersuch TZeilenMessung::ZeileBeenden(bool richtig, int zeile, const QString &text, const QDateTime &ende)
{
    TZeilenVersuch v;
    v.Ende = ende;
    v.Zeile = zeile;
    v.Text = text;
    v.Anschlaege = FAnschlaege;
    // Every wrong keystroke was a keystroke, even where the alignment finds more.
    v.FalscheAnschlaege = std::min(FFalscheAnschlaege, FAnschlaege);
    v.FalscheEnter = FFalscheEnter;
    v.TippMs = FTippMs;
    v.Richtig = richtig;
    v.Verwechslungen = std::move(FVerwechslungen);
    // Maps each key to its place in v.Tasten, so its presses are summed there in order of first
    // appearance.
    QHash<char16_t, int> index;
    for (int i = 0; i < FGetimt; ++i) {
        const auto [taste, ms] = FZeiten[std::size_t(i)];
        auto it = index.constFind(taste);
        if (it == index.cend()) {
            index.insert(taste, int(v.Tasten.size()));
            v.Tasten.append({QChar(taste), 1, ms});
        } else {
            TTastenDauer &t = v.Tasten[*it];
            ++t.Anzahl;
            t.Ms += ms;
        }
    }
    ZeileBeginnen();
    return v;
}
