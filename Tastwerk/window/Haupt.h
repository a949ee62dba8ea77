#pragma once
// The training window: two text fields, the title label, the status line and the
// menus around the window-free training run.
#include "FensterDialoge.h"
#include "FensterDienste.h"
#include "KwDialogBasis.h"
#include "IRunAnzeige.h"
#include "RegistryLadenSpeichern.h"
#include "TrainingslaufC.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <memory>

class QAction;
class QKeyEvent;
class TTastaturErkunden;
class TTastenTabelle;
class QActionGroup;
class QLabel;
class QMenu;
class TFeldTimer;
class THintergrundForm;
class TKwSound;
class TMemoFeld;
class TSpeech;
class TTolkSRD;
class TTonAusgabe;
class TUpdater;
class TVorlage;

inline constexpr const char16_t *ProgrammTitel = u"Tastwerk V1.31";

class TForm1 : public QMainWindow, public IRunAnzeige, public IRegistryFenster
{
    Q_OBJECT
public:
    explicit TForm1(TFensterDienste &dienste);
    ~TForm1() override;

    // ---- Start-up, as the main block runs it
    // Loads the areas and the remembered positions on a thread of its own.
    void LoadKatThread();
    bool KatLaedt() const { return FKatLaedtS.load(); }
    bool KatGeladen(int maxMs); // waits at most maxMs for the loading thread; true once it has ended
    void WarteAufKategorien(); // joins the loading thread
    // Settings from the registry (may restore area and file), then the voice.
    void EinstellungenLaden();
    void EinstellungenSpeichern();
    bool AnsageAbwarten();
    // The start questions of the first showing.
    void StartFragen();
    bool StartUpdater();

    // ---- Objects the tests look at
    TTrainingslauf &Lauf() { return *FLauf; }
    TMemoFeld *Memo1;
    TMemoFeld *Memo2;
    QLabel *Lbl1Datentitel;
    QLabel *StatusFeld[4];
    QTimer *Timer0Start;
    QTimer *Timer1Status;
    TFeldTimer *Timer1LosT;
    TFeldTimer *Timer1SprechenTextT;
    TKat Kategorie;
    TDaten Daten;
    TRememberFiles RememberFiles;
    TEinstellungen Einst;
    TSpeech &Speech() { return *FSpeech; }
    TUpdater &Updater() { return *FUpdater; }

    // ---- Menus
    QMenu *MenuDatei, *MenuAkt, *MenuSprache, *MenuAns, *MenuHilfe, *MenuDateiUpdateCheck;
    QAction *MenuDateiOptionen, *MenuDateiDesktopLink, *MenuDateiProtokollordner, *MenuDateiClose,
        *MenuDateiBeenden;
    QAction *MenuDateiUpdateCheckModus[4];
    QAction *MenuAktBereich, *MenuAktDatei, *MenuAktNeu, *MenuAktWeiter, *MenuAktZurueck,
        *MenuAktProtokollLesen, *MenuAktErkunden;
    QAction *MenuSpracheStoppen, *MenuSpracheTextSprechen, *MenuSpracheGeschriebenesSprechen,
        *MenuSpracheTextBuchstabieren, *MenuSpracheGeschriebenesBuchstabieren, *MenuSpracheAudioWiederholen;
    QAction *MenuAnsSchriftart;
    QMenu *PopupMenu1;
    QAction *PuWeiter, *PuZurueck;
    void PopupMenu1Popup();
    QAction *MenuHilfeHilfe, *MenuHilfeKurztasten, *MenuHilfeHistory, *MenuHilfeZeilenkonverter,
        *MenuHilfeMail, *MenuHilfeHomepage, *MenuHilfeSpenden, *MenuHilfeUpdate, *MenuHilfeInfo;

    // Enabling rules, run when a menu opens and before a shortcut of its items acts.
    void MenuDateiClick();
    void MenuAktClick();
    void MenuSpracheClick();
    void MenuHilfeClick();

    void MenuAktBereichClick();
    void MenuAktDateiClick();
    void Lbl1DatentitelClick();
    void MenuSpracheFunktionenClick(int Tag);
    void MenuSpracheAudioWiederholenClick();
    void Timer1SprechenTextTimer();
    void Timer1StatusTimer();
    void SpeakText(const QString &AText, bool MerkenS);

    // ---- Exploring the keyboard: every key is named and neither checked nor logged.
    void MenuAktErkundenClick(); // switches it on or off
    bool ErkundenAktiv() const { return FErkunden != nullptr; }
    // Named or ended by the key (the window's key filter calls it while exploring).
    void ErkundenTaste(QKeyEvent *e);
    // The last mistake in one sentence, shown in the status line until the learner types on.
    QString FehlerSatz() const { return FFehlerSatz; }

    QString KategorieTitel() const { return FKategorietitel; }
    QString DatenTitel() const;

    // ---- IRunAnzeige
    void SetStatusFeld(int index, const QString &text) override;
    void SetKategorieTitel(const QString &titel) override;
    void SetDatenTitel(const QString &titel) override;
    void StatusAktualisieren() override { Timer1StatusTimer(); }
    void SetActiveControl() override;

    // ---- IRegistryFenster
    TWindowState WindowState() const override;
    void SetWindowState(TWindowState state) override;
    int Width() const override { return width(); }
    int Height() const override { return height(); }
    void SetWidth(int w) override { resize(w, height()); }
    void SetHeight(int h) override { resize(width(), h); }
    bool NormalSize(int &w, int &h) const override;
    int MinWidth() const override { return minimumWidth(); }
    int MinHeight() const override { return minimumHeight(); }
    int MaxWidth() const override { return 0; }
    int MaxHeight() const override { return 0; }
    int WorkAreaWidth() const override;
    int WorkAreaHeight() const override;
    int KategorieFindFilename(const QString &filename) const override;
    int KategorieAktivNr() const override { return Kategorie.AktivNr(); }
    void SetKategorieAktivNr(int nr) override { Kategorie.SetAktivNr(nr); }
    QString KategorieItemTitel(int nr) const override;
    QString KategorieItemPath(int nr) const override;
    QString KategorieItemFilename(int nr) const override;
    void DatenLoad(const QString &path, const QString &mask) override { Daten.Load(path, mask); }
    int DatenFindFilename(const QString &filename) const override;
    int DatenAktivNr() const override { return Daten.AktivNr(); }
    void SetDatenAktivNr(int nr) override { Daten.SetAktivNr(nr); }
    QString DatenItemTitel(int nr) const override;
    QString DatenItemFilename(int nr) const override;
    TEinstellungen &Einstellungen() override { return Einst; }
    void SetModus(TModus modus) override;
    int HintergrundNr() const override;
    void SetHintergrundNr(int nr) override;
    TTrainingFont TrainingFont() const override { return FTrainingFont; }
    void SetTrainingFont(const TTrainingFont &font) override;
    void SetStimme() override;

    // The learner's font and colours as Qt values.
    QFont TrainingsQFont() const;
    QColor Hintergrundfarbe() const;
    QColor Schriftfarbe() const;

    void SchalterEinrichten();
    void SchriftartZuweisen();
    void StatuszeileEinrichten();
    void TitelEinpassen();

    QString ProgrammOrdner() const { return FDienste.ProgrammOrdner; }
    QString SoundsOrdner() const { return FDienste.ProgrammOrdner + QStringLiteral("Sounds/"); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MenuesAnlegen();
    void MenuDateiAnlegen();
    void MenuAktAnlegen();
    void MenuSpracheAnlegen();
    void MenuHilfeAnlegen();
    void PopupMenu1Anlegen();
    // Connects an item to its handler behind its menu's enabling rule.
    void Verbinden(QAction *item, void (TForm1::*regel)(), std::function<void()> handler);
    void AlleFreigeben(QMenu *menu);
    void FormClose();
    void FensterEinrichten();
    void ModalBeginn();
    void ModalEnde();
    void MenuDateiDesktopLinkClick();
    void MenuDateiOptionenClick();
    void MenuAnsSchriftartClick();
    void MenuHilfeUpdateClick();
    void MenuHilfeInfoClick();
    void HilfeTextOeffnen(const QString &name);
    bool HilfeDateiDa(const QString &name) const;
    TAnzeigeStil Stil() const;

    TFensterDienste &FDienste;
    std::unique_ptr<TKwSound> FSound;
    std::unique_ptr<IMediaPlayer> FPlayer;
    std::unique_ptr<IMediaPlayer> FFertigPlayer; // the completion dialog's own
    std::unique_ptr<IFensterDialoge> FEigeneDialoge;
    std::unique_ptr<TSpeech> FSpeech;
    std::unique_ptr<TTolkSRD> FAppTolk;
    std::unique_ptr<TTonAusgabe> FTon;
    std::unique_ptr<TVorlage> FVorlage;
    std::unique_ptr<TUpdater> FUpdater;
    std::unique_ptr<TTrainingslauf> FLauf;
    std::unique_ptr<QThread> FLoadKatThread;
    std::atomic<bool> FKatLaedtS{false};

    QString FKategorietitel;
    TTrainingFont FTrainingFont;
    THintergrundForm *FHintergrund = nullptr; // the background table, never shown
    QPointer<QWidget> MerkActiveControl;
    void TitelSetzen();
    void StatusFeldZeigen(int index);
    QString FehlerErklaeren(); // shows and returns the sentence about the last wrong line
    void ErkundenSagen(const QString &text);
    std::unique_ptr<TTastenTabelle> FTastenTabelle;
    std::unique_ptr<TTastaturErkunden> FErkunden;
    std::unique_ptr<QObject> FErkundenFilter;
    QString FStatusVomLauf[4];
    QString FFehlerSatz;
    QString FFehlerGeschrieben; // the typed text the sentence was about
    int FFehlerZeile = -1;
    bool FErsteAnzeigeS = true;
    bool FGeschlossenS = false;
    // Speech "Ein" through the screen reader for this session only: nothing was stored about
    // speech at start-up and a screen reader runs. Cleared once the options are taken with OK.
    bool FSprachVorgabeS = false;
    int FModalTiefe = 0;
};
