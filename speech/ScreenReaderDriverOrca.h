/*
 * Passes each driver call on to one of three services: the probe tells whether the reader runs,
 * the speech service talks and the display shows braille. It keeps no state of its own, and empty
 * text is refused before it reaches a service.
 */
#pragma once
#include "ILinuxScreenReader.h"
#include "ScreenReaderDriver.h"

// The Linux desktop's screen reader (Orca): we speak through the same speech service it uses
// and write braille through brltty.
class TScreenReaderDriverOrca : public TScreenReaderDriver
{
public:
    TScreenReaderDriverOrca(const QString &screenReaderName, bool speech, bool braille, IScreenReaderProbe &probe,
                            ISpeechService &speechService, IBrailleDisplay &display)
        : TScreenReaderDriver(screenReaderName, speech, braille), FProbe(probe), FSpeech(speechService),
          FDisplay(display)
    {
    }

    bool Speak(const QString &s, bool interrupt) override { return !s.isEmpty() && FSpeech.Say(s, interrupt); }
    bool Braille(const QString &s) override { return !s.isEmpty() && FDisplay.Write(s); }
    bool IsSpeaking() override { return false; }
    bool Silence() override { return FSpeech.Cancel(); }
    bool IsActive() override { return FProbe.ScreenReaderRunning(); }
    // Not part of the base class, so TTolkSRD casts to this type first.
    bool ReadsFocus() const { return FProbe.ReadsFocus(); }
    bool Output(const QString &s, bool interrupt) override { return SpeakThenBraille(s, interrupt); }

private:
    // The three services are only referenced and must outlive the driver.
    IScreenReaderProbe &FProbe;
    ISpeechService &FSpeech;
    IBrailleDisplay &FDisplay;
};
