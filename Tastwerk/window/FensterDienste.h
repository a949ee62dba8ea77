#pragma once
// What the training window takes from the system, so that tests can hand in doubles.
#include "IClock.h"
#include "IKeyState.h"
#include "IMediaPlayer.h"
#include "IRegistry.h"
#include "IShell.h"
#include "ISoundOutput.h"
#include "IWindowSystem.h"
#include "SpeechPlatform.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <functional>
#include <memory>

class IFensterDialoge;

struct TFensterDienste
{
    IRegistry &Registry;
    IShell &Shell;
    IWindowSystem &Windows;
    ISoundOutput &Sound;
    IKeyState &Keys;
    const TSpeechPlatform &SpeechPlatform;
    IClock &Clock;
    std::function<std::unique_ptr<IMediaPlayer>()> NeuerPlayer;
    QString ProgrammOrdner;   // with a trailing '/'
    QString ProgrammDatei;    // full path of the running program file
    QString AppDatenOrdner;   // with a trailing '/', empty when unknown
    QString ProtokollOrdner;  // with a trailing '/', empty when unknown
    // Questions and list choices; the window shows its own when this is null.
    IFensterDialoge *Dialoge = nullptr;
    // The update address; empty takes the deliverable's own.
    QString UpdateBasisUrl;
    // Authorities the update check trusts instead of the system's (tests with their own server).
    QList<QSslCertificate> UpdateCaZertifikate;
};

// The trainer's folders of a program folder and a shell.
void OrdnerBerechnen(TFensterDienste &dienste, const QString &programmDatei);
