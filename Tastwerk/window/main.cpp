// Tastwerk: the typing trainer.
#include "Haupt.h"
#include "KwDeutsch.h"
#include "KwRegistry.h"
#include "KwShell.h"
#include "KwSplashScreen.h"
#include "KwStil.h"
#include "LinuxRegistry.h"
#include "LinuxShell.h"
#include "LinuxSingleInstance.h"
#include "LinuxSpeechPlatform.h"
#include "LinuxWindowSystem.h"
#include "QtKeyState.h"
#include "SystemClock.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Created before everything else, because the platform name and the argument list used further
    // down come from the application object.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tastwerk"));
    QApplication::setDesktopFileName(QStringLiteral("tastwerk"));
    QApplication::setStyle(KwStil());

    TLinuxRegistry registry;
    TLinuxSingleInstance instance;
    TLinuxWindowSystem windows(TLinuxSingleInstance::DefaultDir());
    // A second start only brings the running trainer to the front.
    if (!ClaimProgramInstance(instance, windows, registry, TastwerkNames())) {
        // ClaimProgramInstance returns false for two reasons. An empty ClaimError means another
        // instance holds the lock, so this start ends quietly with 0; otherwise the reason is
        // shown to the user.
        if (instance.ClaimError().isEmpty())
            return 0;
        QtAufDeutsch();
        return StartFehlerMelden(QStringLiteral("Tastwerk"),
                                 QStringLiteral("Tastwerk kann nicht starten: Die Sperre gegen einen zweiten Start "
                                                "lässt sich nicht anlegen.\n") +
                                     instance.ClaimError());
    }

    QtAufDeutsch();

    TLinuxShell shell;
    TSystemClock clock;
    // On X11 the X server is asked whether Escape is still down.
    TQtKeyState keys(nullptr, QGuiApplication::platformName() == QLatin1String("xcb") ? QByteArray("") : QByteArray());
    const TTrainerDienste dienste{.Registry = registry,
                                  .Shell = shell,
                                  .Windows = windows,
                                  .Sound = LinuxSoundOutput(),
                                  .Keys = keys,
                                  .SpeechPlatform = LinuxSpeechPlatform(),
                                  .Clock = clock,
                                  .NeuerPlayer = [] { return NewLinuxMediaPlayer(); },
                                  .Ordner = OrdnerBerechnen(shell, QCoreApplication::applicationFilePath()),
                                  .UpdateBasisUrl = {},
                                  .UpdateCaZertifikate = {}};

    int rc = 0;
    {
        // The block makes the watch, the window and the trainer go, in that order, before the lock
        // is released below.
        TTrainer trainer(dienste);
        TForm1 form(trainer, nullptr);
        QObject::connect(&form, &QWidget::windowTitleChanged,
                         [&instance](const QString &title) { instance.PublishTitle(title); });
        // The signal reports later changes only, so the title the form already has is published by
        // hand.
        instance.PublishTitle(form.windowTitle());
        TastwerkStarten(trainer, form, [&] {
            SplashZeigen(dienste.Ordner.ProgrammDatei, [&trainer](int maxMs) { return trainer.KatGeladen(maxMs); });
        });
        // Declared after the form, so its destructor joins the polling thread while the window
        // still exists. The name must equal AppName in TastwerkNames(), since a second start
        // writes its command under that key.
        TWatchRegistrySettings watch(registry, &form, QStringLiteral("Tastwerk"));
        form.show();
        trainer.WortlistenVorbereiten(); // read while the learner starts, not when a drill is asked for
        rc = app.exec();
    }
    // Comes after the block so that a new start cannot claim the lock while the old window and
    // trainer are still closing.
    instance.Release();
    return rc;
}
