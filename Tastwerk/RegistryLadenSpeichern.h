#pragma once
// Loading and saving the trainer's settings in HKEY_CURRENT_USER\Software\Tastwerk.
#include "EinstellungenC.h"
#include "IRegistry.h"
#include "TrainingFont.h"

enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };

// What loading and saving touch in the main window. Item accessors give empty texts
// for numbers out of range, as the lists do.
class IRegistryFenster
{
public:
    virtual ~IRegistryFenster() = default;

    virtual TWindowState WindowState() const = 0;
    virtual void SetWindowState(TWindowState state) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    // Size of the normal (restored) position; false where the platform does not tell.
    virtual bool NormalSize(int &width, int &height) const = 0;
    virtual int MinWidth() const = 0;
    virtual int MinHeight() const = 0;
    virtual int MaxWidth() const = 0; // 0: no limit
    virtual int MaxHeight() const = 0;
    // Size of the work area of the window's monitor; 0 when unknown.
    virtual int WorkAreaWidth() const = 0;
    virtual int WorkAreaHeight() const = 0;

    virtual int KategorieFindFilename(const QString &filename) const = 0; // -1: not found
    virtual int KategorieAktivNr() const = 0;
    virtual void SetKategorieAktivNr(int nr) = 0;
    virtual QString KategorieItemTitel(int nr) const = 0;
    virtual QString KategorieItemPath(int nr) const = 0;
    virtual QString KategorieItemFilename(int nr) const = 0;
    virtual void DatenLoad(const QString &path, const QString &mask) = 0;
    virtual int DatenFindFilename(const QString &filename) const = 0;
    virtual int DatenAktivNr() const = 0;
    virtual void SetDatenAktivNr(int nr) = 0;
    virtual QString DatenItemTitel(int nr) const = 0;
    virtual QString DatenItemFilename(int nr) const = 0;
    virtual void SetKategorieTitel(const QString &titel) = 0;
    virtual void SetDatenTitel(const QString &titel) = 0;

    virtual TEinstellungen &Einstellungen() = 0;
    virtual void SetModus(TModus modus) = 0; // also shows the mode in the status line
    virtual int HintergrundNr() const = 0;
    virtual void SetHintergrundNr(int nr) = 0; // applies colour and fonts
    virtual TTrainingFont TrainingFont() const = 0;
    virtual void SetTrainingFont(const TTrainingFont &font) = 0;
    virtual void SetStimme() = 0;
};

extern const QString RegistrySettingsKey; // "\Software\Tastwerk"

// The ranges the window can use; stored numbers outside them are brought inside when
// loading and never saved.
constexpr int MinFontSize = 5, MaxFontSize = 35;
constexpr int MinVoiceRate = -10, MaxVoiceRate = 10;
constexpr int MinVoiceVolume = 5, MaxVoiceVolume = 100;

// LadenS true loads, false saves. Registry failures are absorbed: nothing is loaded or
// saved then. Values of another type, or numbers outside an enumeration, count as missing.
// A save is one change of the key: after a crash either all its values are there or none.
void RegistryLadenSpeichern(IRegistry &registry, IRegistryFenster &fenster, bool LadenS);
