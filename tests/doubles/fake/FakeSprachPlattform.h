#pragma once
// One speech platform of fakes for the trainer's tests: listed voices always, a screen reader,
// its speech and a braille display once asked for.
#include "FakeScreenReaders.h"
#include "FakeVoices.h"
#include "SpeechPlatform.h"

struct TFakeSprachPlattform
{
    TFakeVoiceState Stimmen;
    TFakeScreenReaderProbe Probe;
    TFakeSpeechService Leser;
    TFakeBrailleDisplay Zeile;
    TSpeechPlatform Platform;

    TFakeSprachPlattform();
    // The screen reader's parts join the platform; Probe.Running says whether one runs.
    void MitBildschirmleser();
};
