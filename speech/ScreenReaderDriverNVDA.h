/*
 * Declares a driver that keeps the loaded library together with the functions taken from it.
 */
#pragma once
#include "ILibraryLoader.h"
#include "IWindowSearch.h"
#include "ScreenReaderDriver.h"

#include <memory>

// NVDA through its controller client library.
class TScreenReaderDriverNVDA : public TScreenReaderDriver
{
public:
    TScreenReaderDriverNVDA(const QString &screenReaderName, bool speech, bool braille, ILibraryLoader &loader,
                            IWindowSearch &windows);

    bool Speak(const QString &s, bool interrupt) override;
    bool Braille(const QString &s) override;
    // No function for asking this is loaded, so the answer is false even while NVDA talks.
    bool IsSpeaking() override { return false; }
    bool Silence() override;
    bool IsActive() override;
    bool Output(const QString &s, bool interrupt) override { return SpeakThenBraille(s, interrupt); }

private:
    IWindowSearch &FWindows;
    // Declared before the function objects, so it is destroyed after them.
    std::unique_ptr<ILoadedLibrary> Controller;
    // Stays empty without a library; calling an empty std::function throws.
    std::function<int(const char16_t *)> nvdaController_speakText;
    std::function<int(const char16_t *)> nvdaController_brailleMessage;
    std::function<int()> nvdaController_cancelSpeech;
    std::function<int()> nvdaController_testIfRunning;
};
