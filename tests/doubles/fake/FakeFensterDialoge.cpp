/*
 * Answers the options dialog from OptionenSkript or through Echt, which must then be set.
 */
#include "fake/FakeFensterDialoge.h"

bool TFakeFensterDialoge::Optionen(const TEinstellungen &aktuell, TEinstellungen &neu)
{
    return OptionenSkript ? OptionenSkript(aktuell, neu) : Echt->Optionen(aktuell, neu);
}
