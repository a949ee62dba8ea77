#pragma once
// The screen reader manager: finds the running screen reader at every request and forwards to it.
#include "ScreenReaderDriver.h"
#include "SpeechPlatform.h"

#include <array>
#include <memory>

class TTolkSRD
{
public:
    explicit TTolkSRD(const TSpeechPlatform &platform);
    ~TTolkSRD();
    TTolkSRD(const TTolkSRD &) = delete;
    TTolkSRD &operator=(const TTolkSRD &) = delete;

    void Load();
    bool IsLoaded() const { return FIsLoaded; }

    QString DetectScreenReader();
    bool HasSpeech();
    bool HasBraille();
    bool Output(const QString &s, bool interrupt);
    bool Speak(const QString &s, bool interrupt);
    bool Braille(const QString &s);
    bool IsSpeaking();
    bool Silence();
    bool Stop() { return Silence(); }
    // The running screen reader says the focused control by itself (Orca): announcing it
    // again would only repeat it.
    bool ReadsFocus();

private:
    void Unload();
    TScreenReaderDriver *Detected();

    const TSpeechPlatform &FPlatform;
    bool FIsLoaded = false;
    bool FComInitS = false;
    // JAWS, NVDA, then the Linux desktop's screen reader.
    std::array<std::unique_ptr<TScreenReaderDriver>, 3> List;
    TScreenReaderDriver *CurrentSRD = nullptr;
};
