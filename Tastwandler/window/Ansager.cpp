/*
 * Passes text and the interrupt flag on unchanged to FTolk.
 */
#include "Ansager.h"

#include "TolkSRD.h"

void TTolkAnsager::Output(const QString &text, bool interrupt)
{
    FTolk.Output(text, interrupt);
}
