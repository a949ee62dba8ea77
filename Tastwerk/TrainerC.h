#pragma once
// The trainer without its window: the lists, the settings, the voices, sounds, the updater and
// the training run, and every decision that needs no widget. main() builds it from the
// platform's back ends and hands it to the window; the window asks it and shows.
#include "IClock.h"
#include "IKeyState.h"
#include "IMediaPlayer.h"
#include "IRegistry.h"
#include "IShell.h"
#include "ISoundOutput.h"
#include "IWindowSystem.h"
#include "RegistryLadenSpeichern.h"
#include "SpeechPlatform.h"
#include "TrainingslaufC.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThread;
class TKwSound;
class TSpeech;
class TStatistikSpeicher;
class TTastaturErkunden;
class TTastenTabelle;
class TTolkSRD;
class TUpdater;
class TVorlage;
class TWortlistenVorrat;
struct TTaste;

inline constexpr const char16_t *ProgrammTitel = u"Tastwerk V1.31";

// The trainer's folders, each with a trailing '/' (AppDaten and Protokoll empty when unknown).
struct TTrainerOrdner
{
    QString Programm;
    QString ProgrammDatei; // full path of the running program file
    QString AppDaten;
    QString Protokoll;
};

// The trainer's folders of a program file and a shell.
TTrainerOrdner OrdnerBerechnen(IShell &shell, const QString &programmDatei);

// What the trainer takes from the system; built once in main() (or a test) and never changed.
struct TTrainerDienste
{
    IRegistry &Registry;
    IShell &Shell;
    IWindowSystem &Windows;
    ISoundOutput &Sound;
    IKeyState &Keys;
    const TSpeechPlatform &SpeechPlatform;
    IClock &Clock;
    std::function<std::unique_ptr<IMediaPlayer>()> NeuerPlayer;
    TTrainerOrdner Ordner;
    // The update address; empty takes the deliverable's own.
    QString UpdateBasisUrl;
    // Authorities the update check trusts instead of the system's (tests with their own server).
    QList<QSslCertificate> UpdateCaZertifikate;
};

// Questions and the list choice of areas and files.
class ITrainerDialoge : public IFragen
{
public:
    // The chosen index, or -1 when the list was not closed with OK.
    virtual int ListeWaehlen(const QString &caption, const QString &titelText, int index) = 0;
};

// What the core asks of the window beyond the run's status line and titles.
class ITrainerFenster : public IRunAnzeige
{
public:
    // Lays the fields out again after the mode or the settings changed.
    virtual void Einrichten() = 0;
    // Status field 3 shows the explained mistake (FehlerSatz) now.
    virtual void FehlerSatzZeigen() = 0;
    // "Wiedergabe stoppen" as the learner's key gives it.
    virtual void WiedergabeStoppen() = 0;
    // A message the learner must read once (for instance: the statistics cannot be stored).
    virtual void Hinweis(const QString &text) = 0;
};

// The window's parts the run works on; they live as long as the window.
struct TFensterTeile
{
    ITextFeld &Memo1;
    ITextFeld &Memo2;
    ITrainerFenster &Fenster;
    ITimer &Timer1Los;
    ITimer &Timer1SprechenText;
    ITrainerDialoge &Dialoge;
};

// The shortcut texts the key hints name.
struct TKurztastenTexte
{
    QString Bereich, Datei, Neu, Weiter, Zurueck;
};

// Which speech commands can act now.
struct TSprachFreigaben
{
    bool Stoppen, TextSprechen, TextBuchstabieren, GeschriebenesSprechen, GeschriebenesBuchstabieren, AudioWiederholen;
};

class TTrainer
{
public:
    explicit TTrainer(const TTrainerDienste &dienste);
    ~TTrainer();
    TTrainer(const TTrainer &) = delete;
    TTrainer &operator=(const TTrainer &) = delete;

    const TTrainerDienste &Dienste() const { return FDienste; }
    QString ProgrammOrdner() const { return FDienste.Ordner.Programm; }
    QString SoundsOrdner() const { return FDienste.Ordner.Programm + QStringLiteral("Sounds/"); }

    // ---- The window
    // Builds the run on the window's fields; the window calls it once it has them and
    // FensterLoesen before they go.
    void FensterAnschliessen(const TFensterTeile &teile);
    void FensterLoesen();
    TTrainingslauf &Lauf() { return *FLauf; }
    bool HatLauf() const { return FLauf != nullptr; }

    // ---- Start-up
    // Loads the areas and the remembered positions on a thread of its own.
    void LoadKatThread();
    bool KatLaedt() const { return FKatLaedtS.load(); }
    bool KatGeladen(int maxMs); // waits at most maxMs for the loading thread; true once it has ended
    void WarteAufKategorien();  // joins the loading thread
    // Settings from the registry (the window takes its size and state from Einstellungen()
    // afterwards), the stored area and file, then the voice.
    void EinstellungenLaden();
    // The window's size and state go into Einstellungen() first.
    void EinstellungenSpeichern();
    // The update offer at the first showing; true when the window is to close for the updater.
    bool StartUpdater(const QString &fenstertitel);
    // The start questions of the first showing.
    void StartFragen();
    // Closing: the run ends, playing stops, settings and remembered positions are saved.
    void Schliessen();
    bool Geschlossen() const { return FGeschlossenS; }

    // ---- The values
    TKat Kategorie;
    TDaten Daten;
    TRememberFiles RememberFiles;
    const TTrainerEinstellungen &Einstellungen() const { return FEinst; }
    TTrainerEinstellungen &Einstellungen() { return FEinst; }
    const TEinstellungen &Einst() const { return FEinst.Einst; }
    TModus Modus() const { return FEinst.Einst.Modus; }
    TSpeech &Speech() { return *FSpeech; }
    TTolkSRD &AppTolk() { return *FAppTolk; }
    TKwSound &Sound() { return *FSound; }
    ITonAusgabe &Ausgabe() { return *FTon; }
    TUpdater &Updater() { return *FUpdater; }

    // ---- Commands
    void BereichWaehlen();
    void DateiWaehlen();
    // The title label: the file list once an area is chosen, else the area list.
    void TitelGeklickt();
    // The options dialog's result taken with OK.
    void OptionenUebernehmen(const TEinstellungen &neu);
    // The font dialog's choice: font and background number.
    void SchriftUebernehmen(const TTrainingFont &font, int hintergrundNr);
    void SetModus(TModus modus);
    void UpdateStarten(const QString &fenstertitel);
    void SetStimme();

    // ---- Speaking
    void SpeakText(const QString &text);
    // Tag 1 stops, 2 speaks the line, 3 spells it, 4 speaks what was typed, 5 spells that.
    void SprachFunktion(int tag);
    void AudioWiederholen();
    void Timer1SprechenTextTimer();
    // Whether the speech commands can speak now; the input field is locked without a line.
    bool Sprechbar(bool eingabeGesperrt) const;
    bool AudioWiederholbar() const;
    bool PlayerSpielt() const;
    // Waits while the screen reader announces a new focus; false when the area is closed or
    // Escape was pressed meanwhile.
    bool AnsageAbwarten();

    // The speech menu's rule; the input field is locked without a line.
    TSprachFreigaben SprachFreigaben(bool eingabeGesperrt) const;

    // ---- The status line
    // Status field 3: what the keys do now, or the explained mistake while it stands.
    QString Tastenhinweise(const TKurztastenTexte &tasten);
    QString FehlerSatz() const { return FFehlerSatz; }
    // What status field index (0 to 3) shows for the run's text vomLauf: while exploring, fields
    // 2 and 3 say so and name erkundenTaste, which ends it; an explained mistake takes field 3.
    QString StatusText(int index, const QString &vomLauf, const QString &erkundenTaste) const;

    // ---- The desktop launcher
    bool DesktopVerknuepfungDa() const;
    // Removes the launcher when there is one, else creates it.
    void DesktopVerknuepfungUmschalten();

    // ---- Progress
    // The current run's figures in one short sentence, said at once.
    QString KennzahlenSatz();
    void KennzahlenSprechen();
    // The stored runs and days for the progress window; false (and a German reason) when the
    // statistics cannot be read.
    bool FortschrittLesen(QVector<TLaufSumme> &laeufe, QVector<TLaufSumme> &tage, QString &fehler);
    // Starts reading the drills' word lists on a thread of their own (the program does so at
    // start), so that a drill never waits for them.
    void WortlistenVorbereiten();
    // A drill of the keys the learner confuses most, saved in "Meine Übungen" and listed at
    // once (in the file list too when that area is chosen). fertig gets the sentence that
    // confirms it or says why not, also spoken: at once when the word lists are read, else
    // through the event loop once they are.
    void UebungAusMeinenFehlern(std::function<void(const QString &)> fertig);
    QString StatistikDatei() const;

    // ---- Exploring the keyboard: every key is named and neither checked nor logged.
    bool ErkundenAktiv() const { return FErkunden != nullptr; }
    // Switches it on or off and says so.
    void ErkundenUmschalten();
    // Names the key; true when the key ends exploring (the caller switches it off).
    bool ErkundenTaste(TTaste taste, bool strg);

private:
    QString FehlerErklaeren();
    void ErkundenSagen(const QString &text);
    void Sagen(const QString &text) { ErkundenSagen(text); }
    void BereichUndDateiAnwenden();
    QString UebungSpeichern(const QString &tasten, const QList<QStringList> &wortlisten);

    const TTrainerDienste FDienste;
    TTrainerEinstellungen FEinst;
    std::unique_ptr<IMediaPlayer> FPlayer;
    std::unique_ptr<TKwSound> FSound;
    std::unique_ptr<TTolkSRD> FAppTolk;
    std::unique_ptr<TSpeech> FSpeech;
    std::unique_ptr<ITonAusgabe> FTon;
    std::unique_ptr<TVorlage> FVorlage;
    std::unique_ptr<TUpdater> FUpdater;
    QObject FMeldeKontext;                          // the statistics' message arrives through the event loop
    std::unique_ptr<TStatistikSpeicher> FStatistik; // outlives the run that writes into it
    std::unique_ptr<TWortlistenVorrat> FWortlisten; // reports through FMeldeKontext
    int FFensterGen = 0;                            // a drill finished for a window gone says nothing
    std::unique_ptr<TTrainingslauf> FLauf;
    std::unique_ptr<QThread> FLoadKatThread;
    std::atomic<bool> FKatLaedtS{false};
    std::unique_ptr<TTastenTabelle> FTastenTabelle;
    std::unique_ptr<TTastaturErkunden> FErkunden;
    ITrainerFenster *FFenster = nullptr;
    ITrainerDialoge *FDialoge = nullptr;
    ITimer *FTimer1Los = nullptr;
    ITimer *FTimer1SprechenText = nullptr;
    QString FFehlerSatz;
    QString FFehlerGeschrieben; // the typed text the sentence was about
    int FFehlerZeile = -1;
    bool FGeschlossenS = false;
    // Speech "Ein" through the screen reader for this session only: nothing was stored about
    // speech at start-up and a screen reader runs. Cleared once the options are taken with OK.
    bool FSprachVorgabeS = false;
};
