/*
 * Speaks and brailles through the JAWS automation object, which IsActive creates or drops as the
 * JAWS window comes and goes. Speak, Braille and Silence never connect by themselves and return
 * false without a Controller, so IsActive has to be asked first.
 */
#include "ScreenReaderDriverJAWS.h"

TScreenReaderDriverJAWS::TScreenReaderDriverJAWS(const QString &screenReaderName, bool speech, bool braille,
                                                 IComObjects &com, IWindowSearch &windows)
    : TScreenReaderDriver(screenReaderName, speech, braille), FCom(com), FWindows(windows)
{
    Connect();
}

TScreenReaderDriverJAWS::~TScreenReaderDriverJAWS()
{
    Disconnect();
}

void TScreenReaderDriverJAWS::Connect()
{
    // S_FALSE is not negative and also needs a matching Uninitialize, so it is counted like a
    // first initialisation.
    if (FCom.Initialize(false) >= 0)
        ++FComInits;
    if (!Controller)
        Controller = FCom.CreateJawsApi();
}

void TScreenReaderDriverJAWS::Disconnect()
{
    // The automation object must be released before COM is shut down.
    Controller.reset();
    for (; FComInits > 0; --FComInits)
        FCom.Uninitialize();
}

bool TScreenReaderDriverJAWS::IsActive()
{
    if (!FWindows.TopLevelWindowExists(QStringLiteral("JFWUI2"))) {
        Disconnect();
        return false;
    }
    if (!Controller)
        Connect();
    return Controller != nullptr;
}

bool TScreenReaderDriverJAWS::Speak(const QString &s, bool interrupt)
{
    if (s.isEmpty() || !Controller)
        return false;
    bool result = false;
    return Controller->SayString(s, interrupt, result) >= 0 && result;
}

bool TScreenReaderDriverJAWS::Braille(const QString &s)
{
    if (s.isEmpty() || !Controller)
        return false;
    QString text = s;
    // A double quote would end the script's string argument early: say "hi" goes out as
    // BrailleString("say 'hi'").
    text.replace(u'"', u'\'');
    bool result = false;
    return Controller->RunFunction(QStringLiteral("BrailleString(\"%1\")").arg(text), result) >= 0 && result;
}

bool TScreenReaderDriverJAWS::Silence()
{
    return Controller && Controller->StopSpeech() >= 0;
}
