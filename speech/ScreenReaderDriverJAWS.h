#pragma once
#include "IComObjects.h"
#include "IWindowSearch.h"
#include "ScreenReaderDriver.h"

#include <memory>

// JAWS through its automation object; present while a window of class "JFWUI2" exists.
class TScreenReaderDriverJAWS : public TScreenReaderDriver
{
public:
    TScreenReaderDriverJAWS(const QString &screenReaderName, bool speech, bool braille, IComObjects &com,
                            IWindowSearch &windows);
    ~TScreenReaderDriverJAWS() override;

    bool Speak(const QString &s, bool interrupt) override;
    bool Braille(const QString &s) override;
    bool IsSpeaking() override { return false; }
    bool Silence() override;
    bool IsActive() override;
    bool Output(const QString &s, bool interrupt) override { return SpeakThenBraille(s, interrupt); }

    bool Connected() const { return Controller != nullptr; }

private:
    void Connect();
    void Disconnect();

    IComObjects &FCom;
    IWindowSearch &FWindows;
    std::unique_ptr<IJawsApi> Controller;
    int FComInits = 0; // initialisations made by Connect and not yet undone
};
