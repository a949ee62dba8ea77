/*
 * Passes each sound request on to the object that handles it; PlayerStop silences the speech along
 * with the player.
 */
#include "TonAusgabe.h"

#include "ISoundOutput.h"
#include "KwSound.h"
#include "KwSpeech.h"
#include "TolkSRD.h"

void TTonAusgabe::Ton(TSound soundNr, bool WarteS)
{
    FSound.Ton(soundNr, WarteS);
}

void TTonAusgabe::PlayMp3(const QString &AFilename, bool WartenS)
{
    FSound.PlayMp3(AFilename, WartenS);
}

void TTonAusgabe::PlayerStop()
{
    FSound.PlayerStop();
    FSpeech.Stop();
}

void TTonAusgabe::Beep()
{
    FSystem.Beep();
}

void TTonAusgabe::ScreenReaderStop()
{
    FAppTolk.Stop();
}
