#include "Haupt.h"

#include "FensterDialoge.h"
#include "KwDialogBasis.h"
#include "KwFontMetrics.h"
#include "KwForeground.h"
#include "KwHintergrund.h"
#include "KwRegistry.h"
#include "KwShell.h"
#include "KwSound.h"
#include "KwSpeech.h"
#include "KwUpdaterC.h"
#include "MemoFeld.h"
#include "TastaturErkundenC.h"
#include "TolkSRD.h"
#include "TonAusgabe.h"
#include "VorlageC.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QThread>

void OrdnerBerechnen(TFensterDienste &d, const QString &programmDatei)
{
    const QFileInfo info(programmDatei);
    d.ProgrammDatei = programmDatei;
    d.ProgrammOrdner = info.absolutePath() + u'/';
    const QString name = info.completeBaseName();
    const QString app = GetSpecialFolderPath(d.Shell, CSIDL_APPDATA);
    const QString doc = GetSpecialFolderPath(d.Shell, CSIDL_PERSONAL);
    d.AppDatenOrdner = app.isEmpty() ? QString() : app + name + u'/';
    d.ProtokollOrdner = doc.isEmpty() ? QString() : doc + name + u'/';
}

namespace {

// A folder we made is removed again when nothing was written into it.
void OrdnerEntfernenWennLeer(const QString &ordner)
{
    if (!ordner.isEmpty())
        QDir().rmdir(ordner);
}

} // namespace

TForm1::TForm1(TFensterDienste &dienste) : FDienste(dienste)
{
    setWindowTitle(QString::fromUtf16(ProgrammTitel));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    // Size rules: at least 1000 x 700, at most the work area; 1200 x 900 to begin with.
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1200, 900);
    const int minW = qMin(1000, work.width()), minH = qMin(700, work.height());
    setMinimumSize(minW, minH);
    resize(qMax(minW, qMin(1200, work.width())), qMax(minH, qMin(900, work.height())));

    auto *mitte = new QWidget(this);
    setCentralWidget(mitte);
    Lbl1Datentitel = new QLabel(mitte);
    Lbl1Datentitel->setObjectName(QStringLiteral("Lbl1Datentitel"));
    Lbl1Datentitel->setTextFormat(Qt::PlainText);
    Lbl1Datentitel->installEventFilter(this);
    Memo1 = new TMemoFeld(TagVorlage, mitte);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Vorlage"));
    Memo1->setReadOnly(true);
    Memo2 = new TMemoFeld(TagEingabe, mitte);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(QStringLiteral("Eingabe"));
    Memo2->setReadOnly(true);
    Memo1->TrainingFont = Memo2->TrainingFont = [this] { return TrainingsQFont(); };
    setTabOrder(Memo1, Memo2);

    statusBar()->setSizeGripEnabled(false);
    static const char16_t *namen[] = {u"Zeile", u"Fehler", u"Modus", u"Tastenhinweise"};
    for (int i = 0; i < 4; ++i) {
        StatusFeld[i] = new QLabel(statusBar());
        StatusFeld[i]->setAlignment(Qt::AlignCenter);
        StatusFeld[i]->setWordWrap(true);
        StatusFeld[i]->setAccessibleName(QString::fromUtf16(namen[i]));
        // Placed by StatuszeileEinrichten, not by the status bar's own layout.
        StatusFeld[i]->show();
    }

    FHintergrund = new THintergrundForm(this, 125, 10);
    FHintergrund->SetHintergrundNr(1);

    // Timers: Timer0Start 5 ms after the first showing, Timer1Status every 250 ms.
    Timer0Start = new QTimer(this);
    Timer0Start->setSingleShot(true);
    Timer0Start->setInterval(5);
    Timer1Status = new QTimer(this);
    Timer1Status->setSingleShot(true);
    Timer1Status->setInterval(250);
    Timer1LosT = new TFeldTimer(10, this);
    Timer1SprechenTextT = new TFeldTimer(400, this);
    connect(Timer1Status, &QTimer::timeout, this, &TForm1::Timer1StatusTimer);
    connect(Timer1SprechenTextT, &QTimer::timeout, this, &TForm1::Timer1SprechenTextTimer);
    connect(Timer0Start, &QTimer::timeout, this, [this] {
        Timer0Start->stop();
        if (!StartUpdater())
            StartFragen();
    });

    // Sound, speech and the screen reader.
    FPlayer = FDienste.NeuerPlayer();
    FSound = std::make_unique<TKwSound>(FDienste.Sound, *FPlayer, FDienste.Keys, SoundsOrdner());
    FSound->SetEinstellungen(&Einst);
    FSound->ProcessMessages = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); };
    FAppTolk = std::make_unique<TTolkSRD>(FDienste.SpeechPlatform);
    FAppTolk->Load();
    FSpeech = std::make_unique<TSpeech>(false, FDienste.SpeechPlatform);
    FTon = std::make_unique<TTonAusgabe>(*FSound, *FSpeech, *FAppTolk);

    FVorlage = std::make_unique<TVorlage>(ProgrammOrdner());
    Daten.Mp3Ordner = ProgrammOrdner() + QStringLiteral("Mp3Texte/");
    RememberFiles.SetFilename(FDienste.AppDatenOrdner.isEmpty()
                                  ? QString()
                                  : FDienste.AppDatenOrdner + QStringLiteral("RememberFiles.txt"));
    EinstellungenVorgaben(Einst);

    if (!FDienste.Dialoge) {
        auto *qt = new TQtDialoge(
            this, [this] { return Stil(); },
            [this](const QString &file) {
                if (!FFertigPlayer)
                    FFertigPlayer = FDienste.NeuerPlayer();
                FFertigPlayer->SetFileName(file);
                if (FFertigPlayer->Open()) {
                    FFertigPlayer->SetWait(false);
                    FFertigPlayer->Play();
                }
            },
            SoundsOrdner());
        FEigeneDialoge.reset(qt);
        FDienste.Dialoge = qt;
    }

    const TLaufUmgebung umgebung{*Memo1, *Memo2, *this, *Timer1LosT, *Timer1SprechenTextT, *FDienste.Dialoge,
                                 *FTon, FDienste.Clock, FDienste.Shell};
    FLauf = std::make_unique<TTrainingslauf>(umgebung, Einst, Kategorie, Daten, RememberFiles,
                                             FDienste.ProtokollOrdner);
    Memo1->SetLauf(FLauf.get());
    Memo2->SetLauf(FLauf.get());
    FSound->CloseS = [this] { return FLauf->CloseS(); };
    FSound->VorAudiotext = [this] { return AnsageAbwarten(); };
    // Every audio text starts by stopping the player and, through "Wiedergabe stoppen", the speech.
    FSound->OnPlayerStop = [this] {
        if (FLauf)
            MenuSpracheStoppen->trigger();
    };
    connect(Timer1LosT, &QTimer::timeout, this, [this] { FLauf->Timer1LosTimer(); });

    MenuesAnlegen();

    Memo1->SetText({});
    Memo2->SetText({});
    SetKategorieTitel({});
    SetDatenTitel({});
    FLauf->SetFehler(0);
    SetModus(Einst.Modus);

    FUpdater = std::make_unique<TUpdater>([this] { return !FGeschlossenS; }, QStringLiteral("Tastwerk"), QString(),
                                          ucmEveryStart, FDienste.Clock, FDienste.UpdateBasisUrl);
    FUpdater->UseRegistryStorage(FDienste.Registry, RegistrySettingsKey);
    if (!FDienste.UpdateCaZertifikate.isEmpty())
        FUpdater->SetCaCertificates(FDienste.UpdateCaZertifikate);
    FUpdater->CheckForUpdatesAtStartup();

    if (!FDienste.AppDatenOrdner.isEmpty())
        QDir().mkpath(FDienste.AppDatenOrdner);
    if (!FDienste.ProtokollOrdner.isEmpty())
        QDir().mkpath(FDienste.ProtokollOrdner);
}

TForm1::~TForm1()
{
    FGeschlossenS = true;
    WarteAufKategorien();
    if (FUpdater)
        FUpdater->Shutdown();
    Memo1->SetLauf(nullptr);
    Memo2->SetLauf(nullptr);
    FLauf.reset();
    FUpdater.reset();
    OrdnerEntfernenWennLeer(FDienste.AppDatenOrdner);
    OrdnerEntfernenWennLeer(FDienste.ProtokollOrdner);
}

void TForm1::LoadKatThread()
{
    // The flag is set before the thread exists, so its end is never missed.
    FKatLaedtS = true;
    const QString ordner = ProgrammOrdner() + QStringLiteral("Trainingstexte/");
    const QString eigene = EigeneTrainingstexteOrdner(FDienste.AppDatenOrdner);
    FLoadKatThread.reset(QThread::create([this, ordner, eigene] {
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

bool TForm1::KatGeladen(int maxMs)
{
    return !FLoadKatThread || FLoadKatThread->wait(QDeadlineTimer(maxMs));
}

void TForm1::WarteAufKategorien()
{
    if (FLoadKatThread) {
        FLoadKatThread->wait();
        FLoadKatThread.reset();
    }
}

void TForm1::EinstellungenLaden()
{
    WarteAufKategorien();
    RegistryLadenSpeichern(FDienste.Registry, *this, true);
    // A learner who starts with a screen reader and has stored nothing about speech hears the
    // lines through it from the start; the stored settings stay untouched (FormClose).
    const std::unique_ptr<IRegistryKey> key = FDienste.Registry.OpenKey(RegistrySettingsKey, false);
    const bool gespeichertS = key && (key->ReadDWord(QStringLiteral("Sapi")) || key->ReadString(QStringLiteral("Stimme")));
    if (!gespeichertS && !FAppTolk->DetectScreenReader().isEmpty()) {
        Einst.Sapi = sapiEin;
        Einst.Stimme = ScreenReaderToken;
        FSprachVorgabeS = true;
    }
    SetStimme();
}

bool TForm1::AnsageAbwarten()
{
    // Orca announces a new focus (the window after a dialog, the template of the next line) on
    // its own; an audio text started at once would be spoken over. Orca needs a moment to queue
    // its announcement, then the speech service tells when everything queued has been said.
    constexpr int AnsageBeginntMs = 1500, AnsageHoechstensMs = 15000;
    ISpeechQueue *queue = FDienste.SpeechPlatform.SpeechQueue;
    if (!queue || !FAppTolk->ReadsFocus())
        return true;
    const auto weiter = [this] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return !FLauf->CloseS() && !FDienste.Keys.EscapeDown();
    };
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < AnsageBeginntMs && weiter())
        QThread::msleep(5);
    if (weiter())
        queue->WaitUntilSaid(AnsageHoechstensMs, weiter);
    return weiter();
}

void TForm1::EinstellungenSpeichern()
{
    RegistryLadenSpeichern(FDienste.Registry, *this, false);
    if (!FSprachVorgabeS)
        return;
    // The speech of this session only is not stored: the values stay absent.
    if (const std::unique_ptr<IRegistryKey> key = FDienste.Registry.OpenKey(RegistrySettingsKey, false)) {
        key->DeleteValue(QStringLiteral("Sapi"));
        key->DeleteValue(QStringLiteral("Stimme"));
    }
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!FErsteAnzeigeS)
        return;
    FErsteAnzeigeS = false;
    SchriftartZuweisen();
    FensterEinrichten();
    FLauf->SetAktivNr(-1);
    Timer0Start->start();
    Timer1StatusTimer();
}

void TForm1::FensterEinrichten()
{
    const QRect work = screen() ? screen()->availableGeometry() : QRect();
    if (work.isEmpty())
        return;
    if (isMaximized())
        move(work.topLeft());
    else
        move(work.left() + (work.width() - width()) / 2, work.top() + (work.height() - height()) / 2);
}

void TForm1::StartFragen()
{
    MerkActiveControl = QApplication::focusWidget();
    SetActiveControl();
    IFensterDialoge &f = *FDienste.Dialoge;
    if (Kategorie.AktivNr() < 0) {
        if (f.FrageJaNein(QStringLiteral("Willst du jetzt einen Trainingsbereich und eine -datei wählen?")) == mrYes)
            MenuAktBereichClick();
    } else if (Daten.AktivNr() < 0) {
        if (f.FrageJaNein(QStringLiteral("Willst du jetzt eine Trainingsdatei wählen?")) == mrYes)
            MenuAktDateiClick();
    } else if (f.FrageJaNein(QStringLiteral("Soll das Training sofort gestartet werden?")) == mrYes) {
        Timer1LosT->Start();
    } else {
        FLauf->SetFehler(0);
        FLauf->SetAktivNr(-1);
    }
    if (Einst.Modus == mNachtippen)
        Memo1->setFocus();
    else
        Memo2->setFocus();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (FGeschlossenS) {
        event->accept();
        return;
    }
    if (!FLauf->FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    FGeschlossenS = true;
    Timer1Status->stop();
    Timer1SprechenTextT->stop();
    FLauf->FormClose();
    FTon->PlayerStop();
    EinstellungenSpeichern();
    RememberFiles.Save();
    // The clipboard's content is handed to the desktop's clipboard manager by Qt itself
    // when the application object goes.
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!FGeschlossenS && isVisible() && !isMinimized())
        SchalterEinrichten();
}

bool TForm1::event(QEvent *event)
{
    if (event->type() == QEvent::WindowBlocked)
        ModalBeginn();
    else if (event->type() == QEvent::WindowUnblocked)
        ModalEnde();
    else if (event->type() == TProgramMessageEvent::EventType()) {
        auto *m = static_cast<TProgramMessageEvent *>(event);
        if (m->Msg == WM_PROGRAM_SETFOCUS)
            BringProgramToFront(this, &FDienste.Windows);
        else if (m->Msg == WM_PROGRAM_CLOSE)
            close();
        return true;
    }
    return QMainWindow::event(event);
}

void TForm1::ModalBeginn()
{
    FTon->PlayerStop();
    Timer1Status->stop();
    Timer1SprechenTextT->stop();
}

void TForm1::ModalEnde()
{
    if (!FLauf->CloseS() && !FGeschlossenS)
        Timer1Status->start();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Lbl1Datentitel && event->type() == QEvent::MouseButtonRelease) {
        Lbl1DatentitelClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::SetActiveControl()
{
    QWidget *w = MerkActiveControl;
    if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
        w->setFocus(Qt::OtherFocusReason);
}
