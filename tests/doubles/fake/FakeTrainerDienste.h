/*
 * Gathers the fakes, folders and update settings a trainer core needs and passes them on as one
 * TTrainerDienste. A test first adjusts the members, then calls DiensteMachen with a speech
 * platform of its choice. The fakes stay members here, so the test can go on steering and reading
 * them.
 */
#pragma once
// The trainer's platform services as fakes, for fixtures that build the core as the program
// does. Ordner is the fixture's to set (OrdnerBerechnen over Shell) before DiensteMachen.
#include "FakeClock.h"
#include "FakeRegistry.h"
#include "FakeShell.h"
#include "FakeSound.h"
#include "FakeWindowSystem.h"
#include "TrainerC.h"

#include <QSslCertificate>
#include <QTemporaryDir>
#include <memory>

struct TFakeTrainerDienste
{
    // Declared first and so destroyed last: the folder is removed after the other members are
    // gone.
    QTemporaryDir Dir;
    TFakeRegistry Registry;
    TFakeShell Shell;
    TFakeWindowSystem Windows;
    TFakeSoundOutput Sound;
    TFakeKeyState Keys;
    TFakeClock Clock;
    TTrainerOrdner Ordner;
    // Nothing listens there: an update check fails at once.
    QString UpdateBasisUrl = QStringLiteral("https://127.0.0.1:1/updates/");
    QList<QSslCertificate> UpdateCaZertifikate;
    // Makes a new fake player per call; a test that wants its own player assigns another function
    // before DiensteMachen.
    std::function<std::unique_ptr<IMediaPlayer>()> NeuerPlayer = [] { return std::make_unique<TFakeMediaPlayer>(); };

    std::unique_ptr<TTrainerDienste> DiensteMachen(const TSpeechPlatform &platform)
    {
        // A plain new, because make_unique cannot forward designated initializers. The names must
        // stay in the order in which TTrainerDienste declares its fields.
        return std::unique_ptr<TTrainerDienste>(new TTrainerDienste{.Registry = Registry,
                                                                    .Shell = Shell,
                                                                    .Windows = Windows,
                                                                    .Sound = Sound,
                                                                    .Keys = Keys,
                                                                    .SpeechPlatform = platform,
                                                                    .Clock = Clock,
                                                                    .NeuerPlayer = NeuerPlayer,
                                                                    .Ordner = Ordner,
                                                                    .UpdateBasisUrl = UpdateBasisUrl,
                                                                    .UpdateCaZertifikate = UpdateCaZertifikate});
    }
};
