#pragma once
// The run's sounds, audio texts and screen reader through the sound layer and the voices.
#include "ITonAusgabe.h"

class ISoundOutput;
class TKwSound;
class TSpeech;
class TTolkSRD;

class TTonAusgabe : public ITonAusgabe
{
public:
    TTonAusgabe(TKwSound &sound, ISoundOutput &system, TSpeech &speech, TTolkSRD &appTolk)
        : FSound(sound), FSystem(system), FSpeech(speech), FAppTolk(appTolk)
    {
    }

    void Ton(TSound soundNr, bool WarteS) override;
    void PlayMp3(const QString &AFilename, bool WartenS) override;
    void PlayerStop() override;
    void Beep() override;
    void ScreenReaderStop() override;

private:
    TKwSound &FSound;
    ISoundOutput &FSystem;
    TSpeech &FSpeech;
    TTolkSRD &FAppTolk;
};
