// Tastwandler: turns texts into training files for Tastwerk.
#include <QApplication>

#include "Ansager.h"
#include "Dialoge.h"
#include "Haupt.h"
#include "KwDeutsch.h"
#include "KwRegistry.h"
#include "KwShell.h"
#include "KwStil.h"
#include "LinuxRegistry.h"
#include "LinuxSingleInstance.h"
#include "LinuxSpeechPlatform.h"
#include "LinuxWindowSystem.h"
#include "TolkSRD.h"

// The instance claim comes before speech and the window are set up, so a second start ends without
// loading either. The objects are then built in order of dependence: the speaker takes tolk, and
// the form takes the speaker, the dialogs and the window system. Reverse destruction takes the
// form down before what it was given.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tastwandler"));
    QApplication::setDesktopFileName(QStringLiteral("tastwandler"));
    QApplication::setStyle(KwStil());

    // A second start only asks the running converter to come to the front.
    TLinuxRegistry registry;
    TLinuxSingleInstance instance;
    TLinuxWindowSystem windows(TLinuxSingleInstance::DefaultDir());
    if (!ClaimProgramInstance(instance, windows, registry, TastwandlerNames())) {
        // A refused claim has two meanings. An empty ClaimError is a normal second start and exits
        // with 0, while a text means the lock itself failed and is shown to the user.
        if (instance.ClaimError().isEmpty())
            return 0;
        QtAufDeutsch();
        return StartFehlerMelden(QStringLiteral("Tastwandler"),
                                 QStringLiteral("Tastwandler kann nicht starten: Die Sperre gegen einen zweiten Start "
                                                "lässt sich nicht anlegen.\n") +
                                     instance.ClaimError());
    }

    QtAufDeutsch();

    ISoundOutput &sound = LinuxSoundOutput();
    TTolkSRD tolk(LinuxSpeechPlatform());
    tolk.Load();
    TTolkAnsager ansager(tolk);
    TQtDialoge dialoge(&sound);
    TWandlerForm form(ansager, dialoge, windows);
    instance.PublishTitle(form.windowTitle());
    form.show();
    int result;
    {
        // The inner block ends the watch as soon as the event loop returns, while form and
        // registry still exist.
        TWatchRegistrySettings watch(registry, &form, TastwandlerNames().AppName, TWatchDelivery::Direct);
        result = app.exec();
    }
    return result;
}
