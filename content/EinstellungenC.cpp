/*
 * Overwrites every field with the factory values, which differ from the header's initialisers:
 * Modus becomes mUeberschreiben there instead of mNachtippen.
 */
#include "EinstellungenC.h"

void EinstellungenVorgaben(TEinstellungen &e)
{
    e.Modus = mUeberschreiben;
    e.TextVerschwindenS = false;
    e.SoundsWiedergebenS = true;
    e.SoundsArr.fill(true);
    e.Mp3TextS = true;
    e.GrossKleinS = true;
    e.KorrekturS = true;
    e.ProtokollS = false;
    e.BigCursorS = true;
    e.FehlerErklaerenS = true;
    e.Sapi = sapiAus;
    e.Stimme.clear();
    e.VoiceRate = -1;
    e.VoiceVolume = 100;
}
