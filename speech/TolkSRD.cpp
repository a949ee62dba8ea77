/*
 * Builds a driver for each screen reader whose platform services are present and picks one anew at
 * every request. Load fills List; the public queries go through Detected, which runs
 * DetectScreenReader, and then forward to the driver left in CurrentSRD. Before Load nothing is
 * detected, so requests return false or an empty name.
 */
#include "TolkSRD.h"

#include "ScreenReaderDriverJAWS.h"
#include "ScreenReaderDriverNVDA.h"
#include "ScreenReaderDriverOrca.h"

TTolkSRD::TTolkSRD(const TSpeechPlatform &platform) : FPlatform(platform) {}

TTolkSRD::~TTolkSRD()
{
    Unload();
}

void TTolkSRD::Load()
{
    // Stands before the FIsLoaded test, so a repeated Load tries COM again if the manager holds no
    // initialisation yet.
    if (FPlatform.Com && !FComInitS) {
        const long rc = FPlatform.Com->Initialize(true);
        // COM counts S_False as an initialisation too, so it is balanced at once; only S_Ok leaves
        // one for Unload to undo.
        if (rc == IComObjects::S_False)
            FPlatform.Com->Uninitialize(); // already there in this mode: keep nothing of ours
        else
            FComInitS = rc == IComObjects::S_Ok;
    }
    if (FIsLoaded)
        return;
    if (FPlatform.Com && FPlatform.Windows)
        List[0] = std::make_unique<TScreenReaderDriverJAWS>(QStringLiteral("JAWS"), true, true, *FPlatform.Com,
                                                            *FPlatform.Windows);
    if (FPlatform.Libraries && FPlatform.Windows)
        List[1] = std::make_unique<TScreenReaderDriverNVDA>(QStringLiteral("NVDA"), true, true, *FPlatform.Libraries,
                                                            *FPlatform.Windows);
    if (FPlatform.ScreenReaderProbe && FPlatform.ScreenReaderSpeech && FPlatform.BrailleDisplay)
        List[2] =
            std::make_unique<TScreenReaderDriverOrca>(QStringLiteral("Orca"), true, true, *FPlatform.ScreenReaderProbe,
                                                      *FPlatform.ScreenReaderSpeech, *FPlatform.BrailleDisplay);
    CurrentSRD = nullptr;
    FIsLoaded = true;
}

void TTolkSRD::Unload()
{
    if (!FIsLoaded)
        return;
    // Drivers go first: the JAWS driver undoes its own COM initialisations on destruction, before
    // the manager's is undone.
    for (auto &driver : List)
        driver.reset();
    CurrentSRD = nullptr;
    if (FComInitS) {
        FPlatform.Com->Uninitialize();
        FComInitS = false;
    }
    FIsLoaded = false;
}

QString TTolkSRD::DetectScreenReader()
{
    if (!FIsLoaded)
        return {};
    // A driver that throws ends the search, and no screen reader is reported.
    try {
        CurrentSRD = nullptr;
        // List order is priority: with JAWS and NVDA both active, JAWS is taken.
        for (auto &driver : List)
            if (driver && driver->IsActive()) {
                CurrentSRD = driver.get();
                break;
            }
        if (CurrentSRD && CurrentSRD->IsActive())
            return CurrentSRD->Name();
    } catch (...) {
    }
    CurrentSRD = nullptr;
    return {};
}

TScreenReaderDriver *TTolkSRD::Detected()
{
    return DetectScreenReader().isEmpty() ? nullptr : CurrentSRD;
}

bool TTolkSRD::ReadsFocus()
{
    auto *d = Detected();
    // Slot 2 only ever holds a TScreenReaderDriverOrca, so the pointer comparison makes the
    // static_cast valid.
    return d && d == List[2].get() && static_cast<TScreenReaderDriverOrca *>(d)->ReadsFocus();
}

bool TTolkSRD::HasSpeech()
{
    auto *d = Detected();
    return d && d->HasSpeech();
}

bool TTolkSRD::HasBraille()
{
    auto *d = Detected();
    return d && d->HasBraille();
}

bool TTolkSRD::Output(const QString &s, bool interrupt)
{
    if (s.isEmpty())
        return false;
    auto *d = Detected();
    return d && d->Output(s, interrupt);
}

bool TTolkSRD::Speak(const QString &s, bool interrupt)
{
    if (s.isEmpty())
        return false;
    auto *d = Detected();
    return d && d->Speak(s, interrupt);
}

bool TTolkSRD::Braille(const QString &s)
{
    if (s.isEmpty())
        return false;
    auto *d = Detected();
    return d && d->Braille(s);
}

bool TTolkSRD::IsSpeaking()
{
    auto *d = Detected();
    return d && d->IsSpeaking();
}

bool TTolkSRD::Silence()
{
    auto *d = Detected();
    return d && d->Silence();
}
