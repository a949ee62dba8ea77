/*
 * Carries a learner through the lines of one training file, and opens, skips, completes or breaks
 * off the run. Timer1LosTimer starts a run by choosing the first line, then SetAktivNr does every
 * change of line: it fills the two fields, plays the line's audio and unlocks the input field, or
 * ends the line state when the number is out of range. Stepping past the last line leads to the
 * completion dialog, which may start Timer1Los for the next round. Log entries and measurements
 * describe the line still current, so they have to be written before the line changes.
 */
#include "TrainingslaufC.h"

#include "IClock.h"
#include "IShell.h"
#include "statistik/KennzahlenC.h"
#include "statistik/StatistikSpeicherC.h"

namespace {

// Resets a flag on every way out of a command.
class TFlagZuruecksetzen
{
public:
    // Raises the flag at once. The destructor writes false rather than the earlier value, so a
    // second guard nested on the same flag would lower it while the outer command still runs. The
    // flag must outlive the guard.
    explicit TFlagZuruecksetzen(bool &flag) : FFlag(flag) { FFlag = true; }
    ~TFlagZuruecksetzen() { FFlag = false; }

private:
    bool &FFlag;
};

} // namespace

// Both fields stay empty and read-only until SetAktivNr enters a line. The status line is written
// from here already, so the display in umgebung must be usable before the run is built.
TTrainingslauf::TTrainingslauf(const TLaufUmgebung &umgebung, TEinstellungen &einstellungen, TKat &kategorie,
                               TDaten &daten, TRememberFiles &rememberFiles, const QString &protokollOrdner)
    : FU(umgebung), FEinstellungen(einstellungen), FKategorie(kategorie), FDaten(daten), FRememberFiles(rememberFiles),
      FProtokollOrdner(protokollOrdner), FProtokoll(umgebung.Clock)
{
    FU.Memo1.SetReadOnly(true);
    FU.Memo1.SetText({});
    FU.Memo2.SetReadOnly(true);
    FU.Memo2.SetText({});
    SetFehler(0);
    ZeilenstatusAnzeigen();
}

bool TTrainingslauf::BereichAktiv() const
{
    return FKategorie.AktivNr() >= 0;
}
bool TTrainingslauf::DateiAktiv() const
{
    return FDaten.AktivNr() >= 0;
}

// Without an active file the stored number is masked, so callers get -1 even before FAktivNr
// itself has been reset.
int TTrainingslauf::AktivNr() const
{
    return FDaten.AktivNr() < 0 ? -1 : FAktivNr;
}

// Hands back the record by value. SetAktivNr and ProtokollSchreiben call this without checking for
// an active file first, so TDaten::Get is then asked for -1.
TDatenRec TTrainingslauf::AktuelleDatei() const
{
    return FDaten.Get(FDaten.AktivNr());
}

int TTrainingslauf::Zeilenzahl() const
{
    return FDaten.AktivNr() < 0 ? 0 : int(FDaten.Get(FDaten.AktivNr()).Daten.size());
}

void TTrainingslauf::SetFehler(int fehler)
{
    FFehler = fehler;
    FU.Anzeige.SetStatusFeld(1, QStringLiteral("Fehler: %1").arg(fehler));
}

// Writes into the caller's settings, but a line already entered keeps its fields and spoken text
// until SetAktivNr enters it again. A new mode also needs its entry in ModusNamen.
void TTrainingslauf::SetModus(TModus modus)
{
    FEinstellungen.Modus = modus;
    FU.Anzeige.SetStatusFeld(2, QStringLiteral("Modus: %1").arg(QString::fromUtf16(ModusNamen[modus])));
}

// Line index 3 in a file of 20 shows "Zeile: 4/20", and no current line shows 0/20. While the area
// closes, the total is forced to 0.
void TTrainingslauf::ZeilenstatusAnzeigen()
{
    FU.Anzeige.SetStatusFeld(0, QStringLiteral("Zeile: %1/%2").arg(AktivNr() + 1).arg(FCloseS ? 0 : Zeilenzahl()));
}

void TTrainingslauf::SetAktivNr(int n)
{
    FU.Ausgabe.PlayerStop();
    FFalscheEingabe = {};
    const bool dateiAktiv = FDaten.AktivNr() >= 0;
    const TDatenRec datei = AktuelleDatei();
    const int zeilen = dateiAktiv ? int(datei.Daten.size()) : 0;
    // In a file of 10 lines, 9 is the last valid number. 10 ends the line state and brings up the
    // completion dialog, while -1 ends it silently. An empty file completes at once with n = 0.
    if (FCloseS || n < 0 || !dateiAktiv || n >= zeilen) {
        ZeileBeenden(n, zeilen, dateiAktiv);
        FokusSetzen();
        return;
    }

    FAktivNr = n;
    // The line number alone could not reveal that the same line was entered again during the
    // audio. If this entry is 7 and a nested one makes the counter 8, the outer call stops after
    // the audio.
    const unsigned eintritt = ++FEintritt;
    FZeile = datei.Daten.at(n);
    FU.Memo1.SetText(FZeile.A);
    FU.Memo1.SetSelection(0);
    FU.Memo2.SetReadOnly(true);
    FU.Memo2.SetText({});
    FU.Memo2.SetFocus();
    ZeilenstatusAnzeigen();
    FSprechenText = ZeileSprechen();
    FGeschriebenText.clear();
    FMessung.ZeileBeginnen();

    FU.Ausgabe.PlayMp3(FZeile.Mp3Filename, true);
    // Commands may have run while the audio text played: the area closed, the
    // line state ended, another line entered or the program closing. Leave
    // nothing half-entered and writable then.
    if (FCloseS || AktivNr() == -1 || eintritt != FEintritt || FProgrammEndeS)
        return;

    FU.Ausgabe.Ton(sClick, true);
    {
        TFeldUpdate update(FU.Memo2);
        FU.Memo2.SetTrainingFont();
        // The whole text is selected only so that the underline covers it; the caret then goes
        // back to the start. The field is unlocked last, once its content is complete.
        if (Modus() == mUeberschreiben) {
            FU.Memo2.SetText(FZeile.B);
            FU.Memo2.SetSelection(0, int(FZeile.B.size()));
            FU.Memo2.SetUnderline(true);
        }
        FU.Memo2.SetSelection(0);
        FU.Memo2.SetReadOnly(false);
    }
    FU.Timer1SprechenText.Start();
    FokusSetzen();
}

// The number is reset before the completion dialog, so FertigAnzeigen and the log already see no
// current line. FZeile keeps the last line's text.
void TTrainingslauf::ZeileBeenden(int n, int zeilen, bool dateiAktiv)
{
    FAktivNr = -1;
    FSprechenText.clear();
    FGeschriebenText.clear();
    FU.Memo2.SetReadOnly(true);
    FU.Memo1.SetText({});
    FU.Memo2.SetText({});
    ZeilenstatusAnzeigen();
    if (dateiAktiv && n >= zeilen)
        FertigAnzeigen();
}

// In mNachtippen the focus ends on the read-only template, although SetAktivNr put it on the input
// field while the audio played.
void TTrainingslauf::FokusSetzen()
{
    if (Modus() == mNachtippen)
        FU.Memo1.SetFocus();
    else
        FU.Memo2.SetFocus();
}

void TTrainingslauf::ZeileMerken()
{
    if (FDaten.AktivNr() >= 0)
        FRememberFiles.Add(AktuelleDatei().Filename, AktivNr());
}

void TTrainingslauf::Timer1LosTimer()
{
    // Stopped before the question, so the timer cannot fire again while the dialog is open.
    FU.Timer1Los.Stop();
    if (FProgrammEndeS)
        return;
    int line = -1;
    if (FDaten.AktivNr() >= 0)
        line = FRememberFiles.Find(AktuelleDatei().Filename);
    if (line != -1) {
        switch (FU.Fragen.FrageJaNeinAbbrechen(
            QStringLiteral("Willst du das Training fortsetzen oder neu beginnen?\rJa=Fortsetzen; Nein=Neu beginnen"))) {
        case mrYes:
            break;
        case mrNo:
            line = -1;
            break;
        // Cancelling leaves mistakes, sums and the current line as they were.
        default:
            return;
        }
    }
    SetFehler(0);
    // Must precede SetAktivNr, because an empty file goes straight to the completion dialog, which
    // reads these sums.
    LaufMessen();
    if (line == -1) {
        ProtokollSchreiben(ptNeu);
        SetAktivNr(0);
    } else {
        ProtokollSchreiben(ptFortsetzen);
        SetAktivNr(line);
    }
}

void TTrainingslauf::MenuAktNeuClick()
{
    if (!DateiAktiv())
        return;
    if (FU.Fragen.FrageJaNein(QStringLiteral("Soll das Training nochmals gestartet werden?")) == mrYes)
        FU.Timer1Los.Start();
}

void TTrainingslauf::MenuAktWeiterZurueckClick(int Tag)
{
    if (Tag == 1 ? !WeiterMoeglich() : !ZurueckMoeglich())
        return;
    FU.Ausgabe.ScreenReaderStop();
    // An untouched line is not measured. This must come before SetAktivNr, which starts a new
    // measurement and replaces the line.
    if (FMessung.Getippt())
        ZeileMessen(false);
    if (Tag == 1) {
        FU.Ausgabe.Ton(sFalsch, true);
        ProtokollSchreiben(ptWeiter);
        // A skipped line counts as one mistake; going back costs none.
        SetFehler(FFehler + 1);
        SetAktivNr(AktivNr() + 1);
    } else {
        ProtokollSchreiben(ptZurueck);
        SetAktivNr(AktivNr() - 1);
    }
}

void TTrainingslauf::LaufMessen()
{
    FLaufSumme = {};
    FLaufSumme.Beginn = FU.Clock.Now();
    FLaufSumme.Benutzer = FU.Shell.LoginName();
    FLaufSumme.Bereich = BereichAktiv() ? FKategorie.Get(FKategorie.AktivNr()).Titel : QString();
    FLaufSumme.Datei = DateiAktiv() ? AktuelleDatei().Titel : QString();
    if (FStatistik)
        FStatistik->LaufBeginnen({FLaufSumme.Beginn, FLaufSumme.Benutzer, FLaufSumme.Bereich, FLaufSumme.Datei});
}

void TTrainingslauf::ZeileMessen(bool richtig)
{
    TZeilenVersuch v = FMessung.ZeileBeenden(richtig, AktivNr() + 1, FZeile.B, FU.Clock.Now());
    // Added to the sums first, because the store then takes the attempt by move.
    ZeileAddieren(FLaufSumme, v);
    if (FStatistik)
        FStatistik->ZeileSpeichern(std::move(v));
}

void TTrainingslauf::SprechenBeginnt()
{
    FMessung.SprechenBeginnt(FU.Clock.Millisekunden());
}
void TTrainingslauf::SprechenEndet()
{
    FMessung.SprechenEndet(FU.Clock.Millisekunden());
}

void TTrainingslauf::FertigAnzeigen()
{
    ProtokollSchreiben(ptFertig);
    ZeileMerken(); // the line state has ended: the remembered line is dropped

    TFertigDlgAngaben dlg;
    dlg.SoundS = FEinstellungen.SoundsWiedergebenS && FEinstellungen.SoundsArr[sFertig];
    dlg.FertigS = true;
    // With three files, index 2 is the last, so OK no longer leads to a next file and takes the
    // final branch below.
    dlg.EndeS = FDaten.AktivNr() >= FDaten.Count() - 1;
    const TDatenRec datei = AktuelleDatei();
    QStringList zeilen;
    zeilen << QStringLiteral("Trainingstitel: \"%1\"").arg(datei.Titel)
           << QStringLiteral("Trainierte Zeilen: %1").arg(datei.Daten.size())
           << QStringLiteral("Fehleingaben: %1").arg(FFehler);
    zeilen << KennzahlenZeilen(FLaufSumme, FSprachTabelle);
    zeilen << (dlg.EndeS ? QStringLiteral("Es sind keine weiteren Trainingsdateien vorhanden.")
                         : QStringLiteral("Mit der Eingabetaste kann die nächste Trainingsdatei gestartet werden."));
    dlg.Text = zeilen.join(QStringLiteral("\r\n"));

    // Told before the dialog opens, since FertigDialog returns only with the learner's answer.
    if (FFertigAnsage)
        FFertigAnsage(KennzahlenSatz(FLaufSumme, FSprachTabelle));
    const TModalResult ergebnis = FU.Fragen.FertigDialog(dlg);
    if (ergebnis == mrOk && !dlg.EndeS) {
        ProtokollAnzeigenFragen();
        FDaten.SetAktivNr(FDaten.AktivNr() + 1);
        FU.Anzeige.SetDatenTitel(AktuelleDatei().Titel);
        // The next run starts from the timer, after this call has returned, rather than nested
        // inside SetAktivNr.
        FU.Timer1Los.Start();
    } else if (ergebnis == mrRetry) {
        FU.Timer1Los.Start();
    } else {
        ProtokollAnzeigenFragen();
    }
}

void TTrainingslauf::MenuDateiCloseClick()
{
    if (!BereichAktiv())
        return;
    // Logged and remembered while file and line are still active; after the lists are cleared,
    // both would be lost.
    if (AktivNr() >= 0) {
        if (FU.Fragen.FrageJaNein(
                QStringLiteral("Soll das Training abgebrochen und der Bereich geschlossen werden?")) != mrYes)
            return;
        if (FEinstellungen.ProtokollS)
            ProtokollSchreiben(ptBeenden);
        ZeileMerken();
    }
    TFlagZuruecksetzen schliessen(FCloseS);
    FU.Timer1SprechenText.Stop();
    FU.Ausgabe.PlayerStop();
    FProtokoll.Clear();
    FKategorie.SetAktivNr(-1);
    FDaten.Clear();
    SetAktivNr(-1);
    FU.Anzeige.SetDatenTitel({});
    FU.Anzeige.SetKategorieTitel({});
    SetFehler(0);
    FU.Ausgabe.Ton(sClick, false);
    FU.Anzeige.StatusAktualisieren();
    FU.Anzeige.SetActiveControl();
}

bool TTrainingslauf::FormCloseQuery()
{
    if (AktivNr() < 0)
        return true;
    if (FU.Fragen.FrageJaNein(QStringLiteral("Soll das Training abgebrochen und das Programm geschlossen werden?")) !=
        mrYes)
        return false;
    if (FEinstellungen.ProtokollS)
        ProtokollSchreiben(ptBeenden);
    ZeileMerken();
    return true;
}

void TTrainingslauf::FormClose()
{
    // Set before playing stops, so that a SetAktivNr still waiting on its audio leaves without
    // unlocking the field.
    FProgrammEndeS = true;
    FU.Timer1SprechenText.Stop();
    FU.Ausgabe.PlayerStop();
    FRememberFiles.Save();
}

// ---- Training log

QString TTrainingslauf::ProtokollFilename() const
{
    if (FKategorie.AktivNr() < 0 || FDaten.AktivNr() < 0)
        return {};
    return TProtokoll::Dateiname(FProtokollOrdner, FU.Shell.LoginName(), FKategorie.Get(FKategorie.AktivNr()).Titel,
                                 AktuelleDatei().Titel);
}

void TTrainingslauf::ProtokollSchreiben(TProtokollText Pt, const QString &AGeschriebenText)
{
    // With logging off, earlier entries are dropped too, so no log is offered for reading
    // afterwards.
    if (!FEinstellungen.ProtokollS) {
        FProtokoll.Clear();
        return;
    }
    const TDatenRec datei = AktuelleDatei();
    TProtokollAngaben a;
    a.Dateiname = ProtokollFilename();
    a.Benutzername = FU.Shell.LoginName();
    a.Bereich = FKategorie.Get(FKategorie.AktivNr()).Titel;
    a.Titel = datei.Titel;
    a.OriginalCount = datei.OriginalCount;
    a.Zeile = AktivNr() + 1;
    a.Zeilen = FDaten.AktivNr() < 0 ? 0 : int(datei.Daten.size());
    a.ZeilenText = FZeile.B;
    a.Fehler = FFehler;
    // An empty argument falls back to the text typed so far in the current line.
    a.Getippt = AGeschriebenText.isEmpty() ? FGeschriebenText : AGeschriebenText;
    FProtokoll.Schreiben(Pt, a);
}

void TTrainingslauf::ProtokollAnzeigenFragen()
{
    if (ProtokollLesenMoeglich() &&
        FU.Fragen.FrageJaNein(QStringLiteral("Soll das Protokoll angezeigt werden?")) == mrYes)
        MenuAktProtokollLesenClick();
}

void TTrainingslauf::MenuAktProtokollLesenClick()
{
    if (!ProtokollLesenMoeglich())
        return;
    // Borrows the completion dialog as a plain viewer, so its result is ignored.
    TFertigDlgAngaben viewer;
    viewer.SoundS = false;
    viewer.FertigS = false;
    viewer.EndeS = true;
    viewer.Text = FProtokoll.Text();
    FU.Fragen.FertigDialog(viewer);
}

void TTrainingslauf::MenuDateiProtokollordnerClick()
{
    FU.Shell.Run(FProtokollOrdner);
}
