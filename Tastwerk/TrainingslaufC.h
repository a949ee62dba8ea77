#pragma once
// The training run without a window: which line is current, how a line is
// entered, started, skipped, finished and broken off, how every key of the two
// text fields is checked, and the training log.
//
// The window owns this object and the lists it works on, forwards the events
// of its two text fields (key-down and character events, see MemosKeyPress),
// connects the timeout of Timer1Los to Timer1LosTimer, and renders through the
// seams in TLaufUmgebung. Timer1SprechenText is only switched on here; what it
// speaks when it fires belongs to the speaking code, which reads SprechenText,
// CloseS and ProgrammEndeS.
//
// Wiring a key of a text field: first Memo2KeyDown with the Qt::Key (input
// field only; a key set to 0 is not given to the field), then MemosKeyPress
// for each character the event carries; a character returned as a null QChar
// is consumed, any other the field inserts itself. Ctrl+V, Ctrl+C, Ctrl+X and
// Ctrl+A go to PuBlockierenClick instead of the field.
#include "DatenC.h"
#include "EinstellungenC.h"
#include "IFragen.h"
#include "IRunAnzeige.h"
#include "ITextFeld.h"
#include "ITimer.h"
#include "ITonAusgabe.h"
#include "ProtokollC.h"
#include "RememberFilesC.h"
#include "statistik/StatistikTypen.h"
#include "statistik/ZeilenMessungC.h"

#include <QChar>
#include <QString>
#include <functional>
#include <utility>

class IClock;
class IShell;
class TStatistikSpeicher;
class TSpracheCharText;

// Tags of the two text fields, as the character handler tells them apart.
constexpr int TagVorlage = 1; // template field Memo1, read-only
constexpr int TagEingabe = 2; // input field Memo2

// Names of the modes as the status line shows them, indexed by TModus.
inline constexpr const char16_t *ModusNamen[] = {u"Nachtippen", u"Überschreiben"};

// The parts of the window and of the system the run talks to.
struct TLaufUmgebung
{
    ITextFeld &Memo1; // template field
    ITextFeld &Memo2; // input field
    IRunAnzeige &Anzeige;
    ITimer &Timer1Los;          // 10 ms, starts a run
    ITimer &Timer1SprechenText; // 400 ms, speaks the current line
    IFragen &Fragen;
    ITonAusgabe &Ausgabe;
    IClock &Clock;
    IShell &Shell; // logon name, opening the log folder
};

class TTrainingslauf
{
public:
    // The lists and the settings stay owned by the caller and must outlive the run.
    // protokollOrdner is the folder of the training logs.
    TTrainingslauf(const TLaufUmgebung &umgebung, TEinstellungen &einstellungen, TKat &kategorie, TDaten &daten,
                   TRememberFiles &rememberFiles, const QString &protokollOrdner);

    // ---- State of the run
    // Current line (from 0), -1 when none is current or no file is.
    int AktivNr() const;
    // Enters line n (its audio text, click, fields), or ends the line state when
    // n is out of range; passing the last line shows the completion dialog.
    // Writing the current value enters the line again.
    void SetAktivNr(int n);
    int Fehler() const { return FFehler; }
    void SetFehler(int fehler);
    TModus Modus() const { return FEinstellungen.Modus; }
    void SetModus(TModus modus);
    // Status field 0: "Zeile: n/N".
    void ZeilenstatusAnzeigen();
    // The current line as it is spoken (A or B by mode); empty without a line.
    const QString &SprechenText() const { return FSprechenText; }
    // What the learner has typed in the current line.
    const QString &GeschriebenText() const { return FGeschriebenText; }
    // The last wrong line as typed, before it was cut back, with the text it was checked
    // against; taken once (the window explains the mistake), dropped when the line changes.
    struct TFalscheEingabe
    {
        QString Getippt;
        QString Soll;
    };
    TFalscheEingabe FalscheEingabeNehmen() { return std::exchange(FFalscheEingabe, {}); }
    // True only while the area is being closed.
    bool CloseS() const { return FCloseS; }
    // True once the program is closing; timers then do nothing.
    bool ProgrammEndeS() const { return FProgrammEndeS; }

    // ---- Commands (each does nothing while its menu item would be disabled)
    void Timer1LosTimer();                   // starts or continues a run
    void MenuAktNeuClick();                  // "Training &nochmals starten"
    void MenuAktWeiterZurueckClick(int Tag); // 1 skip, 2 back
    void MenuDateiCloseClick();              // "S&chließen": closes the area
    bool FormCloseQuery();                   // may the program close? (asks during a run)
    void FormClose();                        // the window closes: stops and saves the positions

    // ---- Enabling rules of the commands above
    bool BereichAktiv() const;
    bool DateiAktiv() const;
    bool WeiterMoeglich() const { return AktivNr() != -1; }
    bool ZurueckMoeglich() const { return AktivNr() > 0; }
    bool ProtokollLesenMoeglich() const { return !FProtokoll.IsEmpty(); }

    // ---- Keys of the two text fields
    // Key-down of the input field with a Qt::Key code; blocked keys become 0.
    void Memo2KeyDown(int &Key);
    // Character event of either field (senderTag TagVorlage or TagEingabe); a
    // consumed key becomes 0, any other the field inserts at its caret itself.
    // Backspace arrives as u'\b', Enter as u'\r'.
    void MemosKeyPress(int senderTag, QChar &Key);
    // Ctrl+V, Ctrl+C, Ctrl+X and Ctrl+A in either field.
    void PuBlockierenClick();
    // Shapes the enlarged caret of the focused field; the window calls it on
    // key-down, mouse-down, click, focus entry and text change of both fields.
    void NewCaret();

    // ---- Training log
    void ProtokollSchreiben(TProtokollText Pt, const QString &AGeschriebenText = {});
    // Empty without area or file, and when a name part is not usable in a file name.
    QString ProtokollFilename() const;
    void ProtokollAnzeigenFragen();
    void MenuAktProtokollLesenClick();
    void MenuDateiProtokollordnerClick();
    const TProtokoll &Protokoll() const { return FProtokoll; }
    const QString &ProtokollOrdner() const { return FProtokollOrdner; }

    // ---- Statistics
    // Where finished lines are stored; null (the default) keeps the figures in memory only.
    // The store must outlive the run or be unset first.
    void SetStatistik(TStatistikSpeicher *speicher) { FStatistik = speicher; }
    // The sums of the current run so far, for the completion dialog and the spoken figures.
    const TLaufSumme &LaufSumme() const { return FLaufSumme; }
    // The window tells when the line, its spelling or its audio text starts and stops
    // being spoken: that time is not typing time.
    void SprechenBeginnt();
    void SprechenEndet();
    // Names characters in the completion dialog's figures (may be null).
    void SetSprachTabelle(const TSpracheCharText *tabelle) { FSprachTabelle = tabelle; }
    // Told the run's figures in one sentence as the completion dialog opens.
    void SetFertigAnsage(std::function<void(const QString &satz)> ansage) { FFertigAnsage = std::move(ansage); }

private:
    void FertigAnzeigen();
    void ZeileBeenden(int n, int zeilen, bool dateiAktiv);
    void ZeileRichtig();
    void ZeileFalsch(const QString &alt);
    void Backspace(int senderTag);
    void Zeichen(int senderTag, QChar &Key);
    void FokusSetzen();
    void ZeileMerken();
    void LaufMessen();
    void ZeileMessen(bool richtig);
    int Zeilenzahl() const;
    TDatenRec AktuelleDatei() const;
    const QString &ZeileSprechen() const { return Modus() == mNachtippen ? FZeile.A : FZeile.B; }

    TLaufUmgebung FU;
    TEinstellungen &FEinstellungen;
    TKat &FKategorie;
    TDaten &FDaten;
    TRememberFiles &FRememberFiles;
    QString FProtokollOrdner;
    TProtokoll FProtokoll;

    int FAktivNr = -1;
    int FFehler = 0;
    TDateiRec FZeile; // the current line, taken when it is entered
    QString FSprechenText;
    QString FGeschriebenText;
    TFalscheEingabe FFalscheEingabe;
    bool FCloseS = false;
    bool FProgrammEndeS = false;
    unsigned FEintritt = 0; // counts line entries, to notice one nested in an audio text
    TZeilenMessung FMessung;
    TLaufSumme FLaufSumme;
    TStatistikSpeicher *FStatistik = nullptr;
    const TSpracheCharText *FSprachTabelle = nullptr;
    std::function<void(const QString &)> FFertigAnsage;
};
