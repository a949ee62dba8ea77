#pragma once
// The trainer's training settings: a plain value record copied as a whole.
#include <QString>
#include <array>
#include <cstdint>

enum TModus : std::uint8_t { mNachtippen, mUeberschreiben };
enum TSound : std::uint8_t { sClick, sFalsch, sRichtig, sFertig, sTyping };
enum TSapi : std::uint8_t { sapiEin, sapiBedarf, sapiAus };

constexpr int SoundCount = 5;

struct TEinstellungen
{
    TModus Modus = mNachtippen;
    bool TextVerschwindenS = false;
    bool SoundsWiedergebenS = false;
    std::array<bool, SoundCount> SoundsArr{}; // indexed by TSound
    bool Mp3TextS = false;
    bool GrossKleinS = false;
    bool KorrekturS = false;
    bool ProtokollS = false;
    bool BigCursorS = false;
    bool FehlerErklaerenS = true; // a wrong line is explained in one sentence
    TSapi Sapi = sapiEin;
    QString Stimme;
    int VoiceRate = 0;
    int VoiceVolume = 0;

    bool operator==(const TEinstellungen &) const = default;
};

// The factory defaults.
void EinstellungenVorgaben(TEinstellungen &e);
