// The menus of the training window, their enabling rules and the commands behind them.
#include "Haupt.h"

#include "KwHintergrund.h"
#include "KwShell.h"
#include "KwUpdaterC.h"
#include "MemoFeld.h"
#include "OptionenDlgC.h"
#include "UpdateBefehle.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

#ifndef TW_MAKER_HOMEPAGE
#define TW_MAKER_HOMEPAGE "https://tastwerk.invalid/"
#endif
#ifndef TW_MAKER_MAIL
#define TW_MAKER_MAIL "kontakt@tastwerk.invalid"
#endif
#ifndef TW_MAKER_ZEILEN
#define TW_MAKER_ZEILEN "Herausgeber: (nicht eingetragen)"
#endif

namespace {

QAction *Eintrag(QMenu *menu, const QString &caption, const QKeySequence &shortcut = {})
{
    QAction *a = menu->addAction(caption);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
}

} // namespace

void TForm1::Verbinden(QAction *item, void (TForm1::*regel)(), std::function<void()> handler)
{
    connect(item, &QAction::triggered, this, [this, item, regel, handler = std::move(handler)] {
        (this->*regel)();
        const bool frei = item->isEnabled() && item->isVisible();
        // Shortcuts keep working between two openings of the menu.
        AlleFreigeben(qobject_cast<QMenu *>(item->parent()));
        if (frei)
            handler();
    });
}

void TForm1::AlleFreigeben(QMenu *menu)
{
    if (!menu)
        return;
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && !a->property("nichtGebaut").toBool())
            a->setEnabled(true);
}

void TForm1::MenuesAnlegen()
{
    MenuDateiAnlegen();
    MenuAktAnlegen();
    MenuSpracheAnlegen();
    MenuAns = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    MenuAnsSchriftart = Eintrag(MenuAns, QStringLiteral("&Schrifteinstellungen..."));
    connect(MenuAnsSchriftart, &QAction::triggered, this, &TForm1::MenuAnsSchriftartClick);
    MenuHilfeAnlegen();
    PopupMenu1Anlegen();
    for (QMenu *m : {MenuDatei, MenuAkt, MenuSprache, MenuHilfe})
        connect(m, &QMenu::aboutToHide, this, [this, m] {
            if (m != MenuHilfe)
                AlleFreigeben(m);
        });
}

void TForm1::MenuDateiAnlegen()
{
    MenuDatei = menuBar()->addMenu(QStringLiteral("&Datei"));
    MenuDateiOptionen = Eintrag(MenuDatei, QStringLiteral("&Optionen..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    MenuDateiUpdateCheck = MenuDatei->addMenu(QStringLiteral("&Updateprüfung"));
    auto *gruppe = new QActionGroup(this);
    const QString namen[4] = {QStringLiteral("Bei &jedem Programmstart"), QStringLiteral("Einmal &täglich"),
                              QStringLiteral("Einmal &wöchentlich"), QStringLiteral("&Keine automatische Prüfung")};
    for (int tag = 0; tag < 4; ++tag) {
        QAction *a = MenuDateiUpdateCheck->addAction(namen[tag]);
        a->setCheckable(true);
        gruppe->addAction(a);
        MenuDateiUpdateCheckModus[tag] = a;
        connect(a, &QAction::triggered, this, [this, tag] {
            FUpdater->SetCheckMode(TUpdateCheckMode(tag));
            MenuDateiClick();
        });
    }
    MenuDateiDesktopLink = Eintrag(MenuDatei, QStringLiteral("Programm&verknüpfung am Desktop"));
    MenuDateiDesktopLink->setCheckable(true);
    MenuDateiProtokollordner =
        Eintrag(MenuDatei, QStringLiteral("&Protokollordner öffnen..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    MenuDatei->addSeparator();
    MenuDateiClose = Eintrag(MenuDatei, QStringLiteral("S&chließen"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    MenuDateiBeenden = Eintrag(MenuDatei, QStringLiteral("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(MenuDatei, &QMenu::aboutToShow, this, &TForm1::MenuDateiClick);
    Verbinden(MenuDateiOptionen, &TForm1::MenuDateiClick, [this] { MenuDateiOptionenClick(); });
    Verbinden(MenuDateiDesktopLink, &TForm1::MenuDateiClick, [this] { MenuDateiDesktopLinkClick(); });
    Verbinden(MenuDateiProtokollordner, &TForm1::MenuDateiClick, [this] { FLauf->MenuDateiProtokollordnerClick(); });
    Verbinden(MenuDateiClose, &TForm1::MenuDateiClick, [this] { FLauf->MenuDateiCloseClick(); });
    Verbinden(MenuDateiBeenden, &TForm1::MenuDateiClick, [this] { close(); });
}

void TForm1::MenuAktAnlegen()
{
    MenuAkt = menuBar()->addMenu(QStringLiteral("A&ktionen"));
    MenuAktBereich = Eintrag(MenuAkt, QStringLiteral("Trainings&bereich wählen..."), QKeySequence(Qt::CTRL | Qt::Key_B));
    MenuAktDatei = Eintrag(MenuAkt, QStringLiteral("Trainings&datei wählen..."), QKeySequence(Qt::CTRL | Qt::Key_D));
    MenuAkt->addSeparator();
    MenuAktNeu = Eintrag(MenuAkt, QStringLiteral("Training &nochmals starten"), QKeySequence(Qt::CTRL | Qt::Key_N));
    MenuAktWeiter = Eintrag(MenuAkt, QStringLiteral("Zeile &überspringen"), QKeySequence(Qt::CTRL | Qt::Key_Right));
    MenuAktZurueck = Eintrag(MenuAkt, QStringLiteral("&Vorhergehende Zeile"), QKeySequence(Qt::CTRL | Qt::Key_Left));
    MenuAkt->addSeparator();
    MenuAktProtokollLesen =
        Eintrag(MenuAkt, QStringLiteral("Protokoll &lesen..."), QKeySequence(Qt::CTRL | Qt::Key_L));
    MenuAkt->addSeparator();
    MenuAktErkunden = Eintrag(MenuAkt, QStringLiteral("&Tastatur erkunden"), QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(MenuAkt, &QMenu::aboutToShow, this, &TForm1::MenuAktClick);
    Verbinden(MenuAktBereich, &TForm1::MenuAktClick, [this] { MenuAktBereichClick(); });
    Verbinden(MenuAktDatei, &TForm1::MenuAktClick, [this] { MenuAktDateiClick(); });
    Verbinden(MenuAktNeu, &TForm1::MenuAktClick, [this] { FLauf->MenuAktNeuClick(); });
    Verbinden(MenuAktWeiter, &TForm1::MenuAktClick, [this] { FLauf->MenuAktWeiterZurueckClick(1); });
    Verbinden(MenuAktZurueck, &TForm1::MenuAktClick, [this] { FLauf->MenuAktWeiterZurueckClick(2); });
    Verbinden(MenuAktProtokollLesen, &TForm1::MenuAktClick, [this] { FLauf->MenuAktProtokollLesenClick(); });
    Verbinden(MenuAktErkunden, &TForm1::MenuAktClick, [this] { MenuAktErkundenClick(); });
}

void TForm1::MenuSpracheAnlegen()
{
    MenuSprache = menuBar()->addMenu(QStringLiteral("&Sprachsteuerung"));
    MenuSpracheStoppen = Eintrag(MenuSprache, QStringLiteral("Wiedergabe sto&ppen"), QKeySequence(Qt::Key_Escape));
    MenuSprache->addSeparator();
    MenuSpracheTextSprechen = Eintrag(MenuSprache, QStringLiteral("Text &sprechen"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    MenuSpracheGeschriebenesSprechen =
        Eintrag(MenuSprache, QStringLiteral("&Geschriebenes sprechen"), QKeySequence(Qt::CTRL | Qt::Key_Down));
    MenuSpracheTextBuchstabieren =
        Eintrag(MenuSprache, QStringLiteral("Text &buchstabieren"), QKeySequence(Qt::CTRL | Qt::Key_1));
    MenuSpracheGeschriebenesBuchstabieren =
        Eintrag(MenuSprache, QStringLiteral("Geschriebenes buchstabi&eren"), QKeySequence(Qt::CTRL | Qt::Key_2));
    MenuSprache->addSeparator();
    MenuSpracheAudioWiederholen =
        Eintrag(MenuSprache, QStringLiteral("Audiotext &wiederholen"), QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(MenuSprache, &QMenu::aboutToShow, this, &TForm1::MenuSpracheClick);
    const std::pair<QAction *, int> tags[] = {{MenuSpracheStoppen, 1},
                                              {MenuSpracheTextSprechen, 2},
                                              {MenuSpracheGeschriebenesSprechen, 4},
                                              {MenuSpracheTextBuchstabieren, 3},
                                              {MenuSpracheGeschriebenesBuchstabieren, 5}};
    for (auto [item, tag] : tags)
        Verbinden(item, &TForm1::MenuSpracheClick, [this, tag = tag] { MenuSpracheFunktionenClick(tag); });
    Verbinden(MenuSpracheAudioWiederholen, &TForm1::MenuSpracheClick, [this] { MenuSpracheAudioWiederholenClick(); });
}

void TForm1::MenuHilfeAnlegen()
{
    MenuHilfe = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    MenuHilfeHilfe = Eintrag(MenuHilfe, QStringLiteral("&Hilfe..."), QKeySequence(Qt::Key_F1));
    MenuHilfeKurztasten = Eintrag(MenuHilfe, QStringLiteral("&Kurztasten..."));
    MenuHilfeHistory = Eintrag(MenuHilfe, QStringLiteral("&Änderungen..."));
    MenuHilfeZeilenkonverter = Eintrag(MenuHilfe, QStringLiteral("&Zeilenkonverter starten..."));
    MenuHilfeMail = Eintrag(MenuHilfe, QStringLiteral("&Mail an den Programmierer..."));
    MenuHilfeHomepage = Eintrag(MenuHilfe, QStringLiteral("Home&page..."));
    MenuHilfeSpenden = Eintrag(MenuHilfe, QStringLiteral("&Spenden..."));
    MenuHilfeUpdate = Eintrag(MenuHilfe, QStringLiteral("&Aktualisierung..."));
    MenuHilfeInfo = Eintrag(MenuHilfe, QStringLiteral("&Info"));
    connect(MenuHilfe, &QMenu::aboutToShow, this, &TForm1::MenuHilfeClick);
    MenuHilfeClick();
    Verbinden(MenuHilfeHilfe, &TForm1::MenuHilfeClick, [this] { HilfeTextOeffnen(QStringLiteral("Tastwerk-Hilfe.txt")); });
    Verbinden(MenuHilfeKurztasten, &TForm1::MenuHilfeClick, [this] { HilfeTextOeffnen(QStringLiteral("Kurztasten.txt")); });
    Verbinden(MenuHilfeHistory, &TForm1::MenuHilfeClick, [this] { HilfeTextOeffnen(QStringLiteral("History.txt")); });
    Verbinden(MenuHilfeZeilenkonverter, &TForm1::MenuHilfeClick,
              [this] { ShellRun(FDienste.Shell, ProgrammOrdner() + QStringLiteral("Tastwandler")); });
    Verbinden(MenuHilfeMail, &TForm1::MenuHilfeClick, [this] {
        ShellRun(FDienste.Shell, QStringLiteral("mailto:" TW_MAKER_MAIL "?subject=") +
                                     QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf16(ProgrammTitel))));
    });
    Verbinden(MenuHilfeHomepage, &TForm1::MenuHilfeClick,
              [this] { ShellRun(FDienste.Shell, QStringLiteral(TW_MAKER_HOMEPAGE)); });
    Verbinden(MenuHilfeSpenden, &TForm1::MenuHilfeClick,
              [this] { ShellRun(FDienste.Shell, QStringLiteral(TW_MAKER_HOMEPAGE "spenden.htm")); });
    Verbinden(MenuHilfeUpdate, &TForm1::MenuHilfeClick, [this] { MenuHilfeUpdateClick(); });
    Verbinden(MenuHilfeInfo, &TForm1::MenuHilfeClick, [this] { MenuHilfeInfoClick(); });
}

void TForm1::PopupMenu1Anlegen()
{
    PopupMenu1 = new QMenu(this);
    // Hidden items that exist for their keys: the template cannot be pasted or copied.
    const std::pair<const char *, QKeyCombination> gesperrt[] = {{"Einfügen", Qt::CTRL | Qt::Key_V},
                                                                  {"Kopieren", Qt::CTRL | Qt::Key_C},
                                                                  {"Ausschneiden", Qt::CTRL | Qt::Key_X},
                                                                  {"Alles markieren", Qt::CTRL | Qt::Key_A}};
    for (const auto &[caption, taste] : gesperrt) {
        QAction *a = PopupMenu1->addAction(QString::fromUtf8(caption));
        a->setShortcut(QKeySequence(taste));
        a->setShortcutContext(Qt::WidgetShortcut); // the fields answer these keys themselves
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this] { FLauf->PuBlockierenClick(); });
    }
    PuWeiter = PopupMenu1->addAction(MenuAktWeiter->text());
    PuZurueck = PopupMenu1->addAction(MenuAktZurueck->text());
    connect(PuWeiter, &QAction::triggered, this, [this] { FLauf->MenuAktWeiterZurueckClick(1); });
    connect(PuZurueck, &QAction::triggered, this, [this] { FLauf->MenuAktWeiterZurueckClick(2); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::PopupMenu1Popup);
    Memo1->PopupMenu1 = Memo2->PopupMenu1 = PopupMenu1;
}

void TForm1::PopupMenu1Popup()
{
    MenuAktClick();
    PuWeiter->setText(MenuAktWeiter->text());
    PuWeiter->setEnabled(MenuAktWeiter->isEnabled());
    PuZurueck->setText(MenuAktZurueck->text());
    PuZurueck->setEnabled(MenuAktZurueck->isEnabled());
    AlleFreigeben(MenuAkt);
}

void TForm1::MenuDateiClick()
{
    MenuDateiDesktopLink->setChecked(DesktopShortcutExists(FDienste.Shell, QStringLiteral("Tastwerk")));
    MenuDateiClose->setEnabled(FLauf->BereichAktiv());
    const int modus = int(FUpdater->CheckMode());
    for (int tag = 0; tag < 4; ++tag)
        MenuDateiUpdateCheckModus[tag]->setChecked(tag == modus);
}

void TForm1::MenuAktClick()
{
    MenuAktBereich->setEnabled(true);
    MenuAktDatei->setEnabled(FLauf->BereichAktiv());
    MenuAktNeu->setEnabled(FLauf->DateiAktiv());
    MenuAktWeiter->setEnabled(FLauf->WeiterMoeglich());
    MenuAktZurueck->setEnabled(FLauf->ZurueckMoeglich());
    MenuAktProtokollLesen->setEnabled(FLauf->ProtokollLesenMoeglich());
}

bool TForm1::HilfeDateiDa(const QString &name) const
{
    return QFileInfo::exists(ProgrammOrdner() + name);
}

void TForm1::MenuHilfeClick()
{
    MenuHilfeHilfe->setEnabled(HilfeDateiDa(QStringLiteral("Tastwerk-Hilfe.txt")));
    MenuHilfeKurztasten->setEnabled(HilfeDateiDa(QStringLiteral("Kurztasten.txt")));
    MenuHilfeHistory->setEnabled(HilfeDateiDa(QStringLiteral("History.txt")));
    MenuHilfeUpdate->setVisible(true);
    MenuHilfeUpdate->setEnabled(HilfeDateiDa(NachladerProgrammName()));
    const bool wandler = HilfeDateiDa(QStringLiteral("Tastwandler"));
    MenuHilfeZeilenkonverter->setVisible(wandler);
    MenuHilfeZeilenkonverter->setEnabled(wandler);
}

void TForm1::HilfeTextOeffnen(const QString &name)
{
    OpenTextDocument(FDienste.Shell, FDienste.Windows, ProgrammOrdner() + name);
}

void TForm1::MenuDateiDesktopLinkClick()
{
    if (DesktopShortcutExists(FDienste.Shell, QStringLiteral("Tastwerk"))) {
        DeleteDesktopShortcuts(FDienste.Shell, QStringLiteral("Tastwerk"));
        return;
    }
    const QStringList links = DesktopShortcutFiles(FDienste.Shell, QStringLiteral("Tastwerk"));
    if (!links.isEmpty())
        CreateShellLink(links.first(), FDienste.ProgrammDatei, {}, {}, QStringLiteral("Tastwerk"));
}

void TForm1::MenuHilfeInfoClick()
{
    Meldung(this, QMessageBox::Information, QStringLiteral("Info"),
            QString::fromUtf16(ProgrammTitel) +
                QStringLiteral("\r\nEin Programm zum Erlernen des Schreibens am PC.\r" TW_MAKER_ZEILEN),
            QMessageBox::Ok, QMessageBox::Ok, Stil());
}

void TForm1::MenuAktBereichClick()
{
    IFensterDialoge &f = *FDienste.Dialoge;
    if (Kategorie.Count() == 0) {
        f.Information(QStringLiteral("Es wurde kein Trainingsbereich gefunden!"));
        return;
    }
    const int nr = f.ListeWaehlen(QStringLiteral("Trainingsbereich wählen"), Kategorie.TitelTextString(),
                                  Kategorie.AktivNr() >= 0 ? Kategorie.AktivNr() : 0);
    if (nr < 0 || nr >= Kategorie.Count())
        return;
    if (Daten.AktivNr() >= 0)
        RememberFiles.Add(Daten.Get(Daten.AktivNr()).Filename, FLauf->AktivNr());
    Kategorie.SetAktivNr(nr);
    Daten.Load(Kategorie.Get(nr).Path, QStringLiteral("*.txt *.rtf"));
    FLauf->SetAktivNr(-1);
    SetKategorieTitel(Kategorie.Get(nr).Titel);
    MenuAktDateiClick();
}

void TForm1::MenuAktDateiClick()
{
    IFensterDialoge &f = *FDienste.Dialoge;
    if (Daten.Count() == 0) {
        f.Information(QStringLiteral("Es wurde keine Trainingsdatei gefunden!"));
        SetDatenTitel({});
        return;
    }
    const int nr = f.ListeWaehlen(QStringLiteral("Trainingsdatei wählen"), Daten.TitelTextString(),
                                  Daten.AktivNr() >= 0 ? Daten.AktivNr() : 0);
    if (nr >= 0 && nr < Daten.Count()) {
        if (Daten.AktivNr() >= 0)
            RememberFiles.Add(Daten.Get(Daten.AktivNr()).Filename, FLauf->AktivNr());
        Daten.SetAktivNr(nr);
        FLauf->SetAktivNr(-1);
        Timer1LosT->Start();
    }
    SetDatenTitel(Daten.AktivNr() >= 0 ? Daten.Get(Daten.AktivNr()).Titel : QString());
}

void TForm1::Lbl1DatentitelClick()
{
    MenuAktClick();
    const bool datei = MenuAktDatei->isEnabled();
    AlleFreigeben(MenuAkt);
    if (datei)
        MenuAktDateiClick();
    else
        MenuAktBereichClick();
}

bool TForm1::StartUpdater()
{
    const bool checked = FUpdater->WaitFor(UpdateStartWartezeitMs);
    MenuHilfeClick();
    if (!checked || FUpdater->Status() != utUpgrade)
        return false;
    if (FDienste.Dialoge->FrageJaNein(UpdateFrageText(FUpdater->CurrentVersion(), FUpdater->NewVersion())) != mrYes)
        return false;
    if (MenuHilfeUpdate->isEnabled()) {
        MenuHilfeUpdateClick();
        close();
        return true;
    }
    FDienste.Dialoge->Information(
        QStringLiteral("Das Update wurde erkannt, aber %1 wurde im Programmordner nicht gefunden.")
            .arg(NachladerProgrammName()));
    return false;
}

void TForm1::MenuHilfeUpdateClick()
{
    TUpdaterConfig config;
    config.Fenstertitel = windowTitle();
    config.Programmdatei = FDienste.ProgrammDatei;
    config.Schriftgroesse = FTrainingFont.Size;
    config.Schriftname = FTrainingFont.Name;
    QString datei;
    if (!UpdaterConfigSchreiben(GetTempDirectory(FDienste.Shell), config, datei)) {
        FDienste.Dialoge->Information(UpdateConfigFehlerText(datei));
        return;
    }
    ShellRun(FDienste.Shell, ProgrammOrdner() + NachladerProgrammName(), QFileInfo(datei).fileName());
}

void TForm1::MenuDateiOptionenClick()
{
    TEinstellungen neu;
    {
        TOptionenDlg dlg(this, *FAppTolk, FDienste.SpeechPlatform, Stil());
        dlg.SetEinstellungen(Einst);
        if (dlg.exec() != QDialog::Accepted)
            return;
        neu = dlg.GetEinstellungen();
    }
    const bool protokollWarS = Einst.ProtokollS;
    Einst = neu;
    FSprachVorgabeS = false;
    // The enlarged caret is only ever drawn, never taken back: without it the fields get their thin one now.
    if (!Einst.BigCursorS)
        for (TMemoFeld *m : {Memo1, Memo2})
            m->setCursorWidth(1);
    SetModus(Einst.Modus); // status field 2 and the layout follow the mode
    RegistryLadenSpeichern(FDienste.Registry, *this, false);
    SetStimme();
    const bool zeileS = FLauf->AktivNr() >= 0;
    if (zeileS && !protokollWarS && Einst.ProtokollS)
        FLauf->ProtokollSchreiben(ptNeu);
    // The current line is entered again under the new settings.
    FLauf->SetAktivNr(FLauf->AktivNr());
    if (FLauf->AktivNr() >= 0)
        Timer1SprechenTextT->Start();
    else
        Timer1SprechenTextT->Stop();
}

void TForm1::MenuAnsSchriftartClick()
{
    ModalBeginn(); // player stopped, status line and automatic speaking paused
    MerkActiveControl = QApplication::focusWidget();
    TAnzeigeStil neu;
    if (FDienste.Dialoge->Schrifteinstellungen(Stil(), FAppTolk.get(), neu)) {
        // The dialog decides boldness only; italic, underline and strike-out stay as they were.
        TTrainingFont f = FTrainingFont;
        f.Name = neu.Font.family();
        f.Size = neu.Font.pointSize();
        f.Bold = neu.Font.bold();
        f.Color = TTrainingFont::RgbColor(neu.FontColor.red(), neu.FontColor.green(), neu.FontColor.blue());
        FTrainingFont = f;
        SetHintergrundNr(HintergrundNrZuFarbe(neu.Background)); // applies fonts, colours and the caret
        EinstellungenSpeichern();
    }
    SetActiveControl();
    FLauf->NewCaret();
    Timer1Status->start();
}
