#pragma once
// The operating-system services behind the screen reader drivers and the voice bindings.
#include "IComObjects.h"
#include "ILibraryLoader.h"
#include "ILinuxScreenReader.h"
#include "IVoices.h"
#include "IWindowSearch.h"

struct TSpeechPlatform
{
    IWindowSearch *Windows = nullptr;
    IComObjects *Com = nullptr;
    ILibraryLoader *Libraries = nullptr;
    // The Linux screen reader (Orca): detection, its speech service and the braille display.
    IScreenReaderProbe *ScreenReaderProbe = nullptr;
    ISpeechService *ScreenReaderSpeech = nullptr;
    IBrailleDisplay *BrailleDisplay = nullptr;
    ISpeechQueue *SpeechQueue = nullptr;
    // Voice objects, created on a binding's first platform call.
    TAutomationVoiceFactory AutomationVoice;
    TNativeVoiceFactory NativeVoice;
};
