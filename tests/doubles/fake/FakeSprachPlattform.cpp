/*
 * Fills the platform with pointers to the fixture's own members, so the fixture must outlive every
 * user of the platform.
 */
#include "fake/FakeSprachPlattform.h"

TFakeSprachPlattform::TFakeSprachPlattform()
{
    Stimmen.Voices = {{"v-anna", "Anna"}};
    Platform.AutomationVoice = FakeAutomationVoiceFactory(Stimmen);
}

void TFakeSprachPlattform::MitBildschirmleser()
{
    Platform.ScreenReaderProbe = &Probe;
    Platform.ScreenReaderSpeech = &Leser;
    Platform.BrailleDisplay = &Zeile;
}
