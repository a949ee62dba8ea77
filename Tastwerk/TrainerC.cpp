/*
 * Holds the trainer together: it builds the sound, speech, updater and text services, connects
 * them to a window and its run, and carries out the learner's commands. The constructor makes what
 * lasts for the whole session, while FensterAnschliessen creates the run and FensterLoesen drops
 * it, so callbacks check FLauf and FFenster before use. Areas are loaded in a thread that writes
 * Kategorie and RememberFiles, and code needing them first waits for it. The chosen area, file and
 * line then decide what is spoken, which hints appear and what is stored at closing.
 */
#include "TrainerC.h"

#include "BuchstabierenC.h"
#include "FehlerBeschreibungC.h"
#include "KennzahlenC.h"
#include "KwShell.h"
#include "KwSound.h"
#include "KwSpeech.h"
#include "KwUpdaterC.h"
#include "MeineUebungenC.h"
#include "SapiBase.h"
#include "StatistikAbfrageC.h"
#include "StatistikDbC.h"
#include "StatistikSpeicherC.h"
#include "TastaturErkundenC.h"
#include "TolkSRD.h"
#include "TonAusgabe.h"
#include "UpdateBefehle.h"
#include "VorlageC.h"
#include "WortlistenVorratC.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

// For a program file ".../Tastwerk.exe" the name is "Tastwerk", and the data folder becomes the
// special folder plus "Tastwerk/". No separator is put between them, so the special folder's path
// has to end with one. An unknown special folder yields an empty string, which the rest of the
// trainer takes as "do not store here".
TTrainerOrdner OrdnerBerechnen(IShell &shell, const QString &programmDatei)
{
    const QFileInfo info(programmDatei);
    const QString name = info.completeBaseName();
    const QString app = GetSpecialFolderPath(shell, CSIDL_APPDATA);
    const QString doc = GetSpecialFolderPath(shell, CSIDL_PERSONAL);
    return {.Programm = info.absolutePath() + u'/',
            .ProgrammDatei = programmDatei,
            .AppDaten = app.isEmpty() ? QString() : app + name + u'/',
            .Protokoll = doc.isEmpty() ? QString() : doc + name + u'/'};
}

namespace {

// A folder we made is removed again when nothing was written into it.
void OrdnerEntfernenWennLeer(const QString &ordner)
{
    // rmdir refuses a folder that still has content, so no test for emptiness is needed.
    if (!ordner.isEmpty())
        QDir().rmdir(ordner);
}

const QString DatenMaske = QStringLiteral("*.txt *.rtf");

} // namespace

TTrainer::TTrainer(const TTrainerDienste &dienste) : FDienste(dienste)
{
    // The player comes first because TKwSound is given a reference to it. The settings are handed
    // over by address, which is why later changes are assigned into FEinst.Einst and the object is
    // never replaced.
    FPlayer = FDienste.NeuerPlayer();
    FSound = std::make_unique<TKwSound>(FDienste.Sound, *FPlayer, FDienste.Keys, SoundsOrdner());
    FSound->SetEinstellungen(&FEinst.Einst);
    FSound->ProcessMessages = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); };
    // The run exists only while a window is connected, but these callbacks last as long as the
    // trainer; each therefore looks at FLauf at the moment it is called.
    FSound->CloseS = [this] { return FLauf && FLauf->CloseS(); };
    FSound->VorAudiotext = [this] { return AnsageAbwarten(); };
    // Every audio text starts by stopping the player and, through "Wiedergabe stoppen", the speech.
    FSound->OnPlayerStop = [this] {
        if (FLauf && FFenster)
            FFenster->WiedergabeStoppen();
    };
    FAppTolk = std::make_unique<TTolkSRD>(FDienste.SpeechPlatform);
    FAppTolk->Load();
    FSpeech = std::make_unique<TSpeech>(false, FDienste.SpeechPlatform);
    // Time while the voice speaks is not typing time.
    FSpeech->SetOnStartStream([this](const void *, int, const QVariant &) {
        if (FLauf)
            FLauf->SprechenBeginnt();
    });
    FSpeech->SetOnEndStream([this](const void *, int, const QVariant &) {
        if (FLauf)
            FLauf->SprechenEndet();
    });
    FTon = std::make_unique<TTonAusgabe>(*FSound, FDienste.Sound, *FSpeech, *FAppTolk);

    FVorlage = std::make_unique<TVorlage>(ProgrammOrdner());
    FWortlisten = std::make_unique<TWortlistenVorrat>([ordner = ProgrammOrdner()] { return WortlistenLaden(ordner); });
    Daten.Mp3Ordner = ProgrammOrdner() + QStringLiteral("Mp3Texte/");
    RememberFiles.SetFilename(FDienste.Ordner.AppDaten.isEmpty()
                                  ? QString()
                                  : FDienste.Ordner.AppDaten + QStringLiteral("RememberFiles.txt"));

    // The callback lets the updater ask whether the trainer is still open; Schliessen and the
    // destructor turn the answer to no.
    FUpdater = std::make_unique<TUpdater>([this] { return !FGeschlossenS; }, QStringLiteral("Tastwerk"), QString(),
                                          ucmEveryStart, FDienste.Clock, FDienste.UpdateBasisUrl);
    FUpdater->UseRegistryStorage(FDienste.Registry, RegistrySettingsKey);
    if (!FDienste.UpdateCaZertifikate.isEmpty())
        FUpdater->SetCaCertificates(FDienste.UpdateCaZertifikate);
    FUpdater->CheckForUpdatesAtStartup();

    if (!FDienste.Ordner.AppDaten.isEmpty())
        QDir().mkpath(FDienste.Ordner.AppDaten);
    if (!FDienste.Ordner.Protokoll.isEmpty())
        QDir().mkpath(FDienste.Ordner.Protokoll);
}

// The flag is set first, so the updater's callback already answers no. The loading thread is
// waited for because it writes into members of this object. The folders come last, when the run
// that was given the log folder is gone.
TTrainer::~TTrainer()
{
    FGeschlossenS = true;
    WarteAufKategorien();
    FUpdater->Shutdown();
    FensterLoesen();
    FUpdater.reset();
    OrdnerEntfernenWennLeer(FDienste.Ordner.AppDaten);
    OrdnerEntfernenWennLeer(FDienste.Ordner.Protokoll);
}

void TTrainer::FensterAnschliessen(const TFensterTeile &teile)
{
    // Only addresses are kept, so the window's parts must live until FensterLoesen has been
    // called.
    FFenster = &teile.Fenster;
    FDialoge = &teile.Dialoge;
    FTimer1Los = &teile.Timer1Los;
    FTimer1SprechenText = &teile.Timer1SprechenText;
    const TLaufUmgebung umgebung{teile.Memo1,   teile.Memo2, teile.Fenster,  teile.Timer1Los, teile.Timer1SprechenText,
                                 teile.Dialoge, *FTon,       FDienste.Clock, FDienste.Shell};
    FLauf = std::make_unique<TTrainingslauf>(umgebung, FEinst.Einst, Kategorie, Daten, RememberFiles,
                                             FDienste.Ordner.Protokoll);
    // The statistics store is created once and kept when a window goes and another comes. Its
    // message callback reads FFenster only when called, so it reaches the window connected at that
    // time or none. Without a data folder there is no store, and the run is given a null pointer.
    if (!FStatistik && !FDienste.Ordner.AppDaten.isEmpty())
        FStatistik = std::make_unique<TStatistikSpeicher>(
            StatistikDatei(),
            [this](const QString &text) {
                if (FFenster)
                    FFenster->Hinweis(text);
            },
            &FMeldeKontext);
    FLauf->SetStatistik(FStatistik.get());
    FLauf->SetSprachTabelle(&FVorlage->SpracheCharText());
    // A screen reader reads the completion dialog itself; the voice says its figures.
    FLauf->SetFertigAnsage([this](const QString &satz) {
        if (Einst().Sapi == sapiEin && Einst().Stimme != ScreenReaderToken)
            SpeakText(satz);
    });
}

QString TTrainer::StatistikDatei() const
{
    return FDienste.Ordner.AppDaten.isEmpty() ? QString() : StatistikDateiname(FDienste.Ordner.AppDaten);
}

QString TTrainer::KennzahlenSatz()
{
    return ::KennzahlenSatz(FLauf->LaufSumme(), &FVorlage->SpracheCharText());
}

void TTrainer::KennzahlenSprechen()
{
    if (FLauf)
        Sagen(KennzahlenSatz());
}

bool TTrainer::FortschrittLesen(QVector<TLaufSumme> &laeufe, QVector<TLaufSumme> &tage, QString &fehler)
{
    if (FStatistik)
        FStatistik->Warten(2000); // the run's last line belongs in the table
    const QString datei = StatistikDatei();
    if (datei.isEmpty() || !QFileInfo::exists(datei)) {
        laeufe.clear();
        tage.clear();
        return true; // nothing stored yet: the window says so
    }
    // From here on a database file exists. Success is read from the query object's error text
    // after both tables have been fetched.
    TStatistikAbfrage abfrage(datei);
    laeufe = abfrage.Laeufe();
    tage = abfrage.Tage();
    fehler = abfrage.Fehler();
    return fehler.isEmpty();
}

void TTrainer::WortlistenVorbereiten()
{
    FWortlisten->Vorbereiten();
}

// Works in two steps: the keys are taken from the statistics at once, after up to two seconds for
// pending writes, and the drill is built when the word lists are ready. Without a statistics file
// the keys stay empty, and UebungSpeichern is still called.
void TTrainer::UebungAusMeinenFehlern(std::function<void(const QString &)> fertig)
{
    if (FStatistik)
        FStatistik->Warten(2000);
    QString tasten;
    const QString datei = StatistikDatei();
    if (!datei.isEmpty() && QFileInfo::exists(datei))
        tasten = TStatistikAbfrage(datei).UebungsTasten(6);
    // The window's generation is captured by value. If FensterLoesen has raised the counter before
    // the lists arrive, the result is dropped: no drill is saved and fertig is not called.
    FWortlisten->WennBereit(&FMeldeKontext,
                            [this, tasten, fertig = std::move(fertig), gen = FFensterGen](const QList<QStringList> &l) {
                                if (gen != FFensterGen)
                                    return;
                                const QString satz = UebungSpeichern(tasten, l);
                                if (fertig)
                                    fertig(satz);
                            });
}

QString TTrainer::UebungSpeichern(const QString &tasten, const QList<QStringList> &wortlisten)
{
    const TMeineUebung uebung =
        MeineUebungSpeichern(FDienste.Ordner.AppDaten, tasten, wortlisten, FVorlage->SpracheCharText());
    // The loading thread may still be writing Kategorie, so the list must not be searched or
    // extended before it has ended.
    WarteAufKategorien();
    // Three cases: an area not yet listed is added; an area already listed whose folder is the
    // open one gets the new file; in all others the lists stay as they are, and the file appears
    // when its area is next chosen.
    if (uebung.OkS && Kategorie.FindFilename(uebung.Bereichsdatei) < 0) {
        // Listed at once; the chosen area stays chosen wherever the new one sorts in.
        const int aktiv = Kategorie.AktivNr();
        const QString aktivDatei = aktiv >= 0 ? Kategorie.Get(aktiv).Filename : QString();
        try {
            const TKatRec rec = ReadKatFile(uebung.Bereichsdatei);
            // An area file without title or path is not listed. If reading it throws, the area is
            // not listed either, but the drill's sentence is still spoken and returned.
            if (!rec.Titel.isEmpty() && !rec.Path.isEmpty())
                Kategorie.Add(rec);
        } catch (const std::exception &) {
        }
        // Positions may have moved: if the new area sorts in before number 2, that one is now
        // number 3. It is therefore found again by its file name.
        if (aktiv >= 0)
            Kategorie.SetAktivNr(Kategorie.FindFilename(aktivDatei));
    } else if (uebung.OkS && Kategorie.AktivNr() >= 0 && !Daten.Path.isEmpty() &&
               QFileInfo(uebung.Datei).canonicalPath() == QDir(Daten.Path).canonicalPath()) {
        // The drill's area is the chosen one: its file list shows the new drill at once.
        Daten.Hinzuladen(uebung.Datei);
    }
    Sagen(uebung.Satz);
    return uebung.Satz;
}

void TTrainer::FensterLoesen()
{
    // Raising the generation makes word list callbacks that are still waiting ignore their result.
    // The run is dropped before the pointers, since it was built with references to the window's
    // parts.
    ++FFensterGen;
    FLauf.reset();
    FFenster = nullptr;
    FDialoge = nullptr;
    FTimer1Los = FTimer1SprechenText = nullptr;
}

void TTrainer::LoadKatThread()
{
    // The flag is set before the thread exists, so its end is never missed.
    FKatLaedtS = true;
    // Both paths are worked out before the start and copied into the thread. From the start until
    // WarteAufKategorien returns, Kategorie and RememberFiles belong to the thread.
    const QString ordner = ProgrammOrdner() + QStringLiteral("Trainingstexte/");
    const QString eigene = EigeneTrainingstexteOrdner(FDienste.Ordner.AppDaten);
    FLoadKatThread.reset(QThread::create([this, ordner, eigene] {
        // An exception leaving the thread's function would end the whole program. Catching
        // everything also makes sure the flag below is cleared after a failure; what was loaded
        // until then remains.
        try {
            Kategorie.Load(ordner, QStringLiteral("*.kat"));
            Kategorie.Hinzuladen(eigene, QStringLiteral("*.kat"));
            RememberFiles.Load();
        } catch (...) {
        }
        FKatLaedtS = false;
    }));
    FLoadKatThread->start();
}

// Waits at most maxMs and keeps the thread object. True also when no loading was started or it has
// already been cleaned up.
bool TTrainer::KatGeladen(int maxMs)
{
    return !FLoadKatThread || FLoadKatThread->wait(QDeadlineTimer(maxMs));
}

void TTrainer::WarteAufKategorien()
{
    if (FLoadKatThread) {
        FLoadKatThread->wait();
        FLoadKatThread.reset();
    }
}

void TTrainer::EinstellungenLaden()
{
    // The stored area is searched by name, which can only succeed once the list is complete.
    WarteAufKategorien();
    if (!FEinst.Laden(FDienste.Registry))
        return;
    BereichUndDateiAnwenden();
    SetModus(FEinst.Einst.Modus);
    // A learner who starts with a screen reader and has stored nothing about speech hears the
    // lines through it from the start; the stored settings stay untouched (Schliessen).
    const std::unique_ptr<IRegistryKey> key = FDienste.Registry.OpenKey(RegistrySettingsKey, false);
    // One of the two values is enough to count as the learner's own choice of speech.
    const bool gespeichertS =
        key && (key->ReadDWord(QStringLiteral("Sapi")) || key->ReadString(QStringLiteral("Stimme")));
    if (!gespeichertS && !FAppTolk->DetectScreenReader().isEmpty()) {
        FEinst.Einst.Sapi = sapiEin;
        FEinst.Einst.Stimme = ScreenReaderToken;
        FSprachVorgabeS = true;
    }
    SetStimme();
}

// The stored area and file by their names; one that is gone leaves none chosen.
void TTrainer::BereichUndDateiAnwenden()
{
    // A name that is not found gives a negative number, and setting that number is what leaves no
    // area chosen. The files are loaded only for a found area, then the stored file is searched
    // among them in the same way.
    const int kat = Kategorie.FindFilename(FEinst.KategorieFilename);
    Kategorie.SetAktivNr(kat);
    if (kat < 0)
        return;
    if (FFenster)
        FFenster->SetKategorieTitel(Kategorie.Get(kat).Titel);
    Daten.Load(Kategorie.Get(kat).Path, DatenMaske);
    const int datei = Daten.FindFilename(FEinst.DatenFilename);
    Daten.SetAktivNr(datei);
    if (datei >= 0 && FFenster)
        FFenster->SetDatenTitel(Daten.Get(datei).Titel);
}

void TTrainer::EinstellungenSpeichern()
{
    // Names are stored instead of numbers, because a number would point to another entry once an
    // area or file is added.
    FEinst.KategorieFilename = Kategorie.AktivNr() >= 0 ? Kategorie.Get(Kategorie.AktivNr()).Filename : QString();
    FEinst.DatenFilename = Daten.AktivNr() >= 0 ? Daten.Get(Daten.AktivNr()).Filename : QString();
    FEinst.Speichern(FDienste.Registry);
    // The settings are written as a whole first, then the two speech values are taken out. If they
    // stayed, the next start would take the session's default for a stored choice and no longer
    // look for a screen reader.
    if (!FSprachVorgabeS)
        return;
    // The speech of this session only is not stored: the values stay absent.
    if (const std::unique_ptr<IRegistryKey> key = FDienste.Registry.OpenKey(RegistrySettingsKey, false)) {
        key->DeleteValue(QStringLiteral("Sapi"));
        key->DeleteValue(QStringLiteral("Stimme"));
    }
}

bool TTrainer::AnsageAbwarten()
{
    // Orca announces a new focus (the window after a dialog, the template of the next line) on
    // its own; an audio text started at once would be spoken over. Orca needs a moment to queue
    // its announcement, then the speech service tells when everything queued has been said.
    constexpr int AnsageBeginntMs = 1500, AnsageHoechstensMs = 15000;
    ISpeechQueue *queue = FDienste.SpeechPlatform.SpeechQueue;
    // Without a speech queue, or with a reader that does not follow the focus, there is nothing to
    // wait for and the audio may begin.
    if (!queue || !FAppTolk->ReadsFocus())
        return true;
    // Keeps the window responsive during the wait and reports whether to go on; a closing run or a
    // held Escape breaks it off.
    const auto weiter = [this] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return !(FLauf && FLauf->CloseS()) && !FDienste.Keys.EscapeDown();
    };
    QElapsedTimer t;
    t.start();
    // This first wait runs its full 1.5 seconds unless broken off, since a queue that is still
    // empty would look as if everything had been said. Only then are up to 15 seconds given to the
    // queue.
    while (t.elapsed() < AnsageBeginntMs && weiter())
        QThread::msleep(5);
    if (weiter())
        queue->WaitUntilSaid(AnsageHoechstensMs, weiter);
    return weiter();
}

bool TTrainer::StartUpdater(const QString &fenstertitel)
{
    // The wait is limited, so a slow or absent connection delays the start only by this time and
    // the trainer then opens without asking.
    const bool checked = FUpdater->WaitFor(UpdateStartWartezeitMs);
    if (!checked || FUpdater->Status() != utUpgrade)
        return false;
    if (FDialoge->FrageJaNein(UpdateFrageText(FUpdater->CurrentVersion(), FUpdater->NewVersion())) != mrYes)
        return false;
    if (QFileInfo::exists(ProgrammOrdner() + NachladerProgrammName())) {
        UpdateStarten(fenstertitel);
        return true;
    }
    FDialoge->Information(QStringLiteral("Das Update wurde erkannt, aber %1 wurde im Programmordner nicht gefunden.")
                              .arg(NachladerProgrammName()));
    return false;
}

void TTrainer::UpdateStarten(const QString &fenstertitel)
{
    TUpdaterConfig config;
    config.Fenstertitel = fenstertitel;
    config.Programmdatei = FDienste.Ordner.ProgrammDatei;
    config.Schriftgroesse = FEinst.Font.Size;
    config.Schriftname = FEinst.Font.Name;
    QString datei;
    if (!UpdaterConfigSchreiben(GetTempDirectory(FDienste.Shell), config, datei)) {
        FDialoge->Information(UpdateConfigFehlerText(datei));
        return;
    }
    // The configuration lies in the temporary folder, but the program is given only the file's
    // name, without its path.
    ShellRun(FDienste.Shell, ProgrammOrdner() + NachladerProgrammName(), QFileInfo(datei).fileName());
}

// Asks for the first thing that is missing: area, then file, then the start itself. BereichWaehlen
// goes on to the file choice by itself, so one yes covers both. A no to the last question leaves
// the file chosen with no line active.
void TTrainer::StartFragen()
{
    ITrainerDialoge &f = *FDialoge;
    if (Kategorie.AktivNr() < 0) {
        if (f.FrageJaNein(QStringLiteral("Willst du jetzt einen Trainingsbereich und eine -datei wählen?")) == mrYes)
            BereichWaehlen();
    } else if (Daten.AktivNr() < 0) {
        if (f.FrageJaNein(QStringLiteral("Willst du jetzt eine Trainingsdatei wählen?")) == mrYes)
            DateiWaehlen();
    } else if (f.FrageJaNein(QStringLiteral("Soll das Training sofort gestartet werden?")) == mrYes) {
        FTimer1Los->Start();
    } else {
        FLauf->SetFehler(0);
        FLauf->SetAktivNr(-1);
    }
}

// Needs a connected window. The timer stops first so that no line is spoken during closing, then
// the run is closed and playback ends. RememberFiles is saved last, since the run was given access
// to it and is closed by then.
void TTrainer::Schliessen()
{
    FGeschlossenS = true;
    FTimer1SprechenText->Stop();
    FLauf->FormClose();
    FTon->PlayerStop();
    EinstellungenSpeichern();
    RememberFiles.Save();
}

void TTrainer::BereichWaehlen()
{
    ITrainerDialoge &f = *FDialoge;
    if (Kategorie.Count() == 0) {
        f.Information(QStringLiteral("Es wurde kein Trainingsbereich gefunden!"));
        return;
    }
    const int nr = f.ListeWaehlen(QStringLiteral("Trainingsbereich wählen"), Kategorie.TitelTextString(),
                                  Kategorie.AktivNr() >= 0 ? Kategorie.AktivNr() : 0);
    if (nr < 0 || nr >= Kategorie.Count())
        return;
    // The place in the old file must be noted before Daten.Load replaces the list and
    // SetAktivNr(-1) gives up the line.
    if (Daten.AktivNr() >= 0)
        RememberFiles.Add(Daten.Get(Daten.AktivNr()).Filename, FLauf->AktivNr());
    Kategorie.SetAktivNr(nr);
    Daten.Load(Kategorie.Get(nr).Path, DatenMaske);
    FLauf->SetAktivNr(-1);
    FFenster->SetKategorieTitel(Kategorie.Get(nr).Titel);
    DateiWaehlen();
}

void TTrainer::DateiWaehlen()
{
    ITrainerDialoge &f = *FDialoge;
    if (Daten.Count() == 0) {
        f.Information(QStringLiteral("Es wurde keine Trainingsdatei gefunden!"));
        FFenster->SetDatenTitel({});
        return;
    }
    const int nr = f.ListeWaehlen(QStringLiteral("Trainingsdatei wählen"), Daten.TitelTextString(),
                                  Daten.AktivNr() >= 0 ? Daten.AktivNr() : 0);
    // A choice restarts the training even if the same file was chosen again. Its last line is
    // noted before the number is reset.
    if (nr >= 0 && nr < Daten.Count()) {
        if (Daten.AktivNr() >= 0)
            RememberFiles.Add(Daten.Get(Daten.AktivNr()).Filename, FLauf->AktivNr());
        Daten.SetAktivNr(nr);
        FLauf->SetAktivNr(-1);
        FTimer1Los->Start();
    }
    // Runs after a cancelled dialog as well, so the title matches the active file or is emptied
    // when there is none, as can happen after a change of area.
    FFenster->SetDatenTitel(Daten.AktivNr() >= 0 ? Daten.Get(Daten.AktivNr()).Titel : QString());
}

void TTrainer::TitelGeklickt()
{
    if (FLauf->BereichAktiv())
        DateiWaehlen();
    else
        BereichWaehlen();
}

void TTrainer::SetModus(TModus modus)
{
    // With a run the change goes through it; before a window is connected only the setting is
    // written.
    if (FLauf)
        FLauf->SetModus(modus);
    else
        FEinst.Einst.Modus = modus;
    if (FFenster)
        FFenster->Einrichten();
}

void TTrainer::OptionenUebernehmen(const TEinstellungen &neu)
{
    // Has to be read before the assignment overwrites it: a log that is switched on in the middle
    // of a line gets a new entry, one that was already on does not.
    const bool protokollWarS = FEinst.Einst.ProtokollS;
    FEinst.Einst = neu;
    // The learner has now confirmed the speech settings, so saving must keep them; with the flag
    // still set, EinstellungenSpeichern would delete them again.
    FSprachVorgabeS = false;
    SetModus(FEinst.Einst.Modus); // status field 2 and the layout follow the mode
    EinstellungenSpeichern();
    SetStimme();
    const bool zeileS = FLauf->AktivNr() >= 0;
    if (zeileS && !protokollWarS && FEinst.Einst.ProtokollS)
        FLauf->ProtokollSchreiben(ptNeu);
    // The current line is entered again under the new settings.
    FLauf->SetAktivNr(FLauf->AktivNr());
    if (FLauf->AktivNr() >= 0)
        FTimer1SprechenText->Start();
    else
        FTimer1SprechenText->Stop();
}

void TTrainer::SchriftUebernehmen(const TTrainingFont &font, int hintergrundNr)
{
    FEinst.Font = font;
    FEinst.HintergrundNr = hintergrundNr;
    if (FFenster)
        FFenster->Einrichten();
    EinstellungenSpeichern();
}

void TTrainer::SetStimme()
{
    TEinstellungen &e = FEinst.Einst;
    // An empty name means no voice: the pair {-1, -1} makes SpeakText and Sprechbar refuse.
    if (e.Stimme.isEmpty()) {
        FSpeech->SetTokenNrIndex({-1, -1});
        return;
    }
    FSpeech->SetTokenNrIndex(FSpeech->FindDescriptionInTokensNrIndex(e.Stimme));
    FSpeech->SetRate(e.VoiceRate);
    FSpeech->SetVolume(e.VoiceVolume);
    const TNrIndex gewaehlt = FSpeech->TokenNrIndex();
    // Rate and volume are already set at this point. The callback runs this whole method again,
    // and the VoicesListed test keeps it from waiting once more when the finished list does not
    // contain the voice.
    if (gewaehlt.Nr == 0 && !SameTextIgnoringCase(e.Stimme, ScreenReaderToken) && !FSpeech->VoicesListed()) {
        // The voice may be in a list still being read: choose it once the list is there.
        FSpeech->AwaitVoices([this] { SetStimme(); });
        return;
    }
    // A voice found by the description an earlier version stored is kept under its own.
    if (gewaehlt.Nr > 0) {
        const QString beschreibung = FSpeech->TokenDescription();
        if (!beschreibung.isEmpty() && !SameTextIgnoringCase(beschreibung, e.Stimme))
            e.Stimme = beschreibung;
    }
}

void TTrainer::SpeakText(const QString &text)
{
    if (FSpeech->TokenNrIndex().Nr < 0 || Einst().Stimme.isEmpty() || text.isEmpty())
        return;
    // The screen reader is silenced first so that the two do not talk over each other.
    FAppTolk->Stop();
    FSpeech->Speak(text, true);
}

void TTrainer::Timer1SprechenTextTimer()
{
    // Stopping the timer makes each start speak just once.
    FTimer1SprechenText->Stop();
    if (FLauf->ProgrammEndeS() || FLauf->CloseS())
        return;
    // Comes before the check of the speech setting because it also shows the sentence in the
    // window, which is wanted with the voice off too.
    const QString satz = FehlerErklaeren();
    if (Einst().Sapi != sapiEin)
        return;
    FVorlage->Split(FLauf->SprechenText());
    const QString zeile = FVorlage->GetSprichSlStr();
    if (satz.isEmpty()) {
        SpeakText(zeile);
        return;
    }
    // The sentence first, then the line as always, queued behind it.
    SpeakText(satz);
    // Goes straight to the voice, because SpeakText would cut off the sentence just begun. That is
    // why its conditions are repeated here.
    if (FSpeech->TokenNrIndex().Nr >= 0 && !Einst().Stimme.isEmpty() && !zeile.isEmpty())
        FSpeech->Speak(zeile, false);
}

QString TTrainer::FehlerErklaeren()
{
    const TTrainingslauf::TFalscheEingabe falsch = FLauf->FalscheEingabeNehmen();
    if (!Einst().FehlerErklaerenS || falsch.Getippt.isEmpty())
        return {};
    FFehlerSatz = FehlerBeschreiben(falsch.Getippt, falsch.Soll, Einst().GrossKleinS, FVorlage->SpracheCharText());
    // Line number and written text are remembered with the sentence; Tastenhinweise removes it as
    // soon as either has changed.
    FFehlerZeile = FLauf->AktivNr();
    FFehlerGeschrieben = FLauf->GeschriebenText();
    FFenster->FehlerSatzZeigen();
    return FFehlerSatz;
}

void TTrainer::SprachFunktion(int tag)
{
    // Stands before the voice check, so an audio text can be stopped even when no voice is chosen.
    if (tag == 1 && FSound->Player().IsPlaying())
        FTon->PlayerStop();
    if (FSpeech->TokenNrIndex().Nr == -1)
        return;
    // 2 and 3 speak and spell the text to be typed; 4 and every remaining tag do the same for what
    // the learner has written.
    switch (tag) {
    case 1:
        FSpeech->Stop();
        break;
    case 2:
        FVorlage->Split(FLauf->SprechenText());
        SpeakText(FVorlage->GetSprichSlStr());
        break;
    case 3:
        SpeakText(GetBuchstabierenText(FLauf->SprechenText()));
        break;
    case 4:
        FVorlage->Split(FLauf->GeschriebenText());
        SpeakText(FVorlage->GetSprichSlStr());
        break;
    default:
        SpeakText(GetBuchstabierenText(FLauf->GeschriebenText()));
        break;
    }
}

void TTrainer::AudioWiederholen()
{
    if (FLauf->AktivNr() < 0)
        return;
    const TDatenRec datei = Daten.Get(Daten.AktivNr());
    // The run's line number is also the index into the file's lines, and it can lie past their
    // end.
    if (FLauf->AktivNr() < int(datei.Daten.size()))
        FTon->PlayMp3(datei.Daten.at(FLauf->AktivNr()).Mp3Filename, false);
}

bool TTrainer::Sprechbar(bool eingabeGesperrt) const
{
    // Speech on request works in every setting except sapiAus, while Timer1SprechenTextTimer
    // speaks lines by itself only with sapiEin.
    return FSpeech->TokenNrIndex().Nr >= 0 && Einst().Sapi != sapiAus && !Einst().Stimme.isEmpty() && !eingabeGesperrt;
}

bool TTrainer::AudioWiederholbar() const
{
    if (!Einst().Mp3TextS || FLauf->AktivNr() < 0)
        return false;
    const TDatenRec datei = Daten.Get(Daten.AktivNr());
    if (FLauf->AktivNr() >= int(datei.Daten.size()))
        return false;
    const QString mp3 = datei.Daten.at(FLauf->AktivNr()).Mp3Filename;
    return !mp3.isEmpty() && QFileInfo::exists(mp3);
}

bool TTrainer::PlayerSpielt() const
{
    return FSound->Player().IsPlaying();
}

QString TTrainer::Tastenhinweise(const TKurztastenTexte &tasten)
{
    // The explanation belongs to one state of one line. It goes as soon as the learner types on,
    // deletes or changes the line.
    if (!FFehlerSatz.isEmpty() && (FLauf->AktivNr() != FFehlerZeile || FLauf->GeschriebenText() != FFehlerGeschrieben))
        FFehlerSatz.clear();
    const bool bereich = FLauf->BereichAktiv(), datei = FLauf->DateiAktiv();
    const int nr = FLauf->AktivNr();
    QString s;
    if (!bereich || !datei)
        s += tasten.Bereich + QStringLiteral("=Bereich wählen; ");
    if (bereich && (!datei || nr < 0))
        s += tasten.Datei + QStringLiteral("=Datei wählen; ");
    if (bereich && datei && nr < 0)
        s += tasten.Neu + QStringLiteral("=Nochmals starten; ");
    if (bereich && datei && nr >= 0)
        s += tasten.Weiter + QStringLiteral("=Überspringen; ");
    if (bereich && datei && nr > 0)
        s += tasten.Zurueck + QStringLiteral("=Vorhergehende; ");
    s = s.trimmed();
    // Each hint ends in "; ". Trimming removes the space and this the semicolon, so "F=Datei
    // wählen; " becomes "F=Datei wählen". At least one hint applies in every state.
    s.chop(1);
    return s;
}

void TTrainer::ErkundenUmschalten()
{
    const bool an = !ErkundenAktiv();
    if (an) {
        // The table is read once and kept for later rounds. Should the file be missing, the table
        // stays empty and keys are still named, only without finger and row.
        if (!FTastenTabelle) {
            FTastenTabelle = std::make_unique<TTastenTabelle>();
            FTastenTabelle->Laden(ProgrammOrdner() + QStringLiteral("Config/Tastatur-de.txt"));
        }
        // A new object for each round, so an Escape from the last one does not count towards the
        // pair that ends this one.
        FErkunden = std::make_unique<TTastaturErkunden>(*FTastenTabelle, FVorlage->SpracheCharText());
    } else {
        FErkunden.reset();
    }
    ErkundenSagen(an ? QStringLiteral("Tastatur erkunden. Jede Taste wird angesagt. Zweimal Escape beendet.")
                     : QStringLiteral("Tastatur erkunden beendet."));
}

// May be called only while exploring is on, as FErkunden is used unchecked. True only reports that
// exploring should end; it is not switched off here.
bool TTrainer::ErkundenTaste(TTaste taste, bool strg)
{
    if ((strg && taste.Key == Qt::Key_T) || FErkunden->Beenden(taste))
        return true;
    QString vorsatz;
    if (strg) {
        // With Ctrl the text is a control character; the key's letter is what the learner pressed.
        vorsatz = QStringLiteral("Steuerung plus ");
        // Qt's codes for A to Z equal the characters, so Ctrl+F gives the text "f" and is
        // described as "Steuerung plus f" with the place of that key.
        if (taste.Key >= Qt::Key_A && taste.Key <= Qt::Key_Z)
            taste.Text = QString(QChar(taste.Key)).toLower();
    }
    ErkundenSagen(vorsatz + FErkunden->Beschreiben(taste));
    return false;
}

// The voice when one is chosen, else the running screen reader.
void TTrainer::ErkundenSagen(const QString &text)
{
    // The condition is tested here because SpeakText returns silently without a voice, and the
    // learner would then hear nothing at all.
    if (FSpeech->TokenNrIndex().Nr >= 0 && !Einst().Stimme.isEmpty() && Einst().Sapi != sapiAus)
        SpeakText(text);
    else
        FAppTolk->Output(text, true);
}
