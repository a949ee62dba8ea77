#pragma once
// The trainer's settings in HKEY_CURRENT_USER\Software\Tastwerk: one record that loads and
// saves itself. The program holds one; the core and the window read it, and the window hands
// back only its size and state before a save.
#include "EinstellungenC.h"
#include "IRegistry.h"
#include "TrainingFont.h"

#include <optional>

enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };

extern const QString RegistrySettingsKey; // "\Software\Tastwerk"

// The ranges the window can use; stored numbers outside them are brought inside when
// loading and never saved.
constexpr int MinFontSize = 5, MaxFontSize = 35;
constexpr int MinVoiceRate = -10, MaxVoiceRate = 10;
constexpr int MinVoiceVolume = 5, MaxVoiceVolume = 100;

// The window's size limits, never stored. 0: no maximum, or a work area that is not known.
struct TFensterGrenzen
{
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
    int WorkAreaWidth = 0, WorkAreaHeight = 0;
};

// Window limits first, then the work area, which the window's minimum never exceeds.
int FensterMassBegrenzen(int value, int minimum, int maximum, int workArea);

struct TTrainerEinstellungen
{
    // Loading leaves a window value empty when the key has none (or a height or width of 100 and
    // less); the window keeps its own then. Width and height are those of the normal position.
    std::optional<TWindowState> WindowState;
    std::optional<int> Width, Height;
    TFensterGrenzen Grenzen;
    // The current area and file by their file names; empty for none.
    QString KategorieFilename, DatenFilename;
    TEinstellungen Einst;
    TTrainingFont Font;
    int HintergrundNr = 1;

    TTrainerEinstellungen() { EinstellungenVorgaben(Einst); }

    // Registry failures are absorbed: false and nothing changed when the key cannot be opened.
    // Values of another type, or numbers outside an enumeration, count as missing.
    bool Laden(IRegistry &registry);
    // A save is one change of the key: after a crash either all its values are there or none.
    void Speichern(IRegistry &registry) const;
};
