/*
 * Fetches four functions of the NVDA controller client once, in the constructor, and forwards
 * speech, braille and cancel requests to them. Each is tested before it is called, so a library
 * that did not load makes the methods return false; a return code of 0 counts as success.
 */
#include "ScreenReaderDriverNVDA.h"

TScreenReaderDriverNVDA::TScreenReaderDriverNVDA(const QString &screenReaderName, bool speech, bool braille,
                                                 ILibraryLoader &loader, IWindowSearch &windows)
    : TScreenReaderDriver(screenReaderName, speech, braille), FWindows(windows)
{
    Controller = loader.Load(QStringLiteral("nvdaControllerClient32.dll"));
    if (Controller) {
        nvdaController_speakText = Controller->TextEntry("nvdaController_speakText");
        nvdaController_brailleMessage = Controller->TextEntry("nvdaController_brailleMessage");
        nvdaController_cancelSpeech = Controller->VoidEntry("nvdaController_cancelSpeech");
        nvdaController_testIfRunning = Controller->VoidEntry("nvdaController_testIfRunning");
    }
}

bool TScreenReaderDriverNVDA::IsActive()
{
    // The library is asked only after a matching window was found.
    return nvdaController_testIfRunning &&
           FWindows.TopLevelWindowExists(QStringLiteral("wxWindowClassNR"), QStringLiteral("NVDA")) &&
           nvdaController_testIfRunning() == 0;
}

bool TScreenReaderDriverNVDA::Speak(const QString &s, bool interrupt)
{
    // A failed cancel means nothing is spoken. With interrupt set, an empty s still silences NVDA
    // before false is returned.
    if (interrupt && !Silence())
        return false;
    if (s.isEmpty() || !nvdaController_speakText)
        return false;
    return nvdaController_speakText(reinterpret_cast<const char16_t *>(s.utf16())) == 0;
}

bool TScreenReaderDriverNVDA::Braille(const QString &s)
{
    if (s.isEmpty() || !nvdaController_brailleMessage)
        return false;
    return nvdaController_brailleMessage(reinterpret_cast<const char16_t *>(s.utf16())) == 0;
}

bool TScreenReaderDriverNVDA::Silence()
{
    return nvdaController_cancelSpeech && nvdaController_cancelSpeech() == 0;
}
