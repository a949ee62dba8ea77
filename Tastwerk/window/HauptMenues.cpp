// The menus of the training window, their enabling rules and the commands behind them.
#include "Haupt.h"

#include "KwHintergrund.h"
#include "KwShell.h"
#include "KwUpdaterC.h"
#include "MemoFeld.h"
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
            FTrainer.Updater().SetCheckMode(TUpdateCheckMode(tag));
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
    Verbinden(MenuDateiProtokollordner, &TForm1::MenuDateiClick, [this] { Lauf().MenuDateiProtokollordnerClick(); });
    Verbinden(MenuDateiClose, &TForm1::MenuDateiClick, [this] { Lauf().MenuDateiCloseClick(); });
    Verbinden(MenuDateiBeenden, &TForm1::MenuDateiClick, [this] { close(); });
}

void TForm1::MenuAktAnlegen()
{
    MenuAkt = menuBar()->addMenu(QStringLiteral("A&ktionen"));
    MenuAktBereich =
        Eintrag(MenuAkt, QStringLiteral("Trainings&bereich wählen..."), QKeySequence(Qt::CTRL | Qt::Key_B));
    MenuAktDatei = Eintrag(MenuAkt, QStringLiteral("Trainings&datei wählen..."), QKeySequence(Qt::CTRL | Qt::Key_D));
    MenuAkt->addSeparator();
    MenuAktNeu = Eintrag(MenuAkt, QStringLiteral("Training &nochmals starten"), QKeySequence(Qt::CTRL | Qt::Key_N));
    MenuAktWeiter = Eintrag(MenuAkt, QStringLiteral("Zeile &überspringen"), QKeySequence(Qt::CTRL | Qt::Key_Right));
    MenuAktZurueck = Eintrag(MenuAkt, QStringLiteral("&Vorhergehende Zeile"), QKeySequence(Qt::CTRL | Qt::Key_Left));
    MenuAkt->addSeparator();
    MenuAktProtokollLesen = Eintrag(MenuAkt, QStringLiteral("Protokoll &lesen..."), QKeySequence(Qt::CTRL | Qt::Key_L));
    MenuAkt->addSeparator();
    MenuAktErkunden = Eintrag(MenuAkt, QStringLiteral("&Tastatur erkunden"), QKeySequence(Qt::CTRL | Qt::Key_T));
    MenuAkt->addSeparator();
    MenuAktFortschritt = Eintrag(MenuAkt, QStringLiteral("&Fortschritt..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    MenuAktUebung = Eintrag(MenuAkt, QStringLiteral("Übung aus &meinen Fehlern"));
    connect(MenuAkt, &QMenu::aboutToShow, this, &TForm1::MenuAktClick);
    Verbinden(MenuAktBereich, &TForm1::MenuAktClick, [this] { MenuAktBereichClick(); });
    Verbinden(MenuAktDatei, &TForm1::MenuAktClick, [this] { MenuAktDateiClick(); });
    Verbinden(MenuAktNeu, &TForm1::MenuAktClick, [this] { Lauf().MenuAktNeuClick(); });
    Verbinden(MenuAktWeiter, &TForm1::MenuAktClick, [this] { Lauf().MenuAktWeiterZurueckClick(1); });
    Verbinden(MenuAktZurueck, &TForm1::MenuAktClick, [this] { Lauf().MenuAktWeiterZurueckClick(2); });
    Verbinden(MenuAktProtokollLesen, &TForm1::MenuAktClick, [this] { Lauf().MenuAktProtokollLesenClick(); });
    Verbinden(MenuAktErkunden, &TForm1::MenuAktClick, [this] { MenuAktErkundenClick(); });
    Verbinden(MenuAktFortschritt, &TForm1::MenuAktClick, [this] { MenuAktFortschrittClick(); });
    Verbinden(MenuAktUebung, &TForm1::MenuAktClick, [this] { MenuAktUebungClick(); });
}

void TForm1::MenuSpracheAnlegen()
{
    MenuSprache = menuBar()->addMenu(QStringLiteral("&Sprachsteuerung"));
    MenuSpracheStoppen = Eintrag(MenuSprache, QStringLiteral("Wiedergabe sto&ppen"), QKeySequence(Qt::Key_Escape));
    MenuSprache->addSeparator();
    MenuSpracheTextSprechen =
        Eintrag(MenuSprache, QStringLiteral("Text &sprechen"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    MenuSpracheGeschriebenesSprechen =
        Eintrag(MenuSprache, QStringLiteral("&Geschriebenes sprechen"), QKeySequence(Qt::CTRL | Qt::Key_Down));
    MenuSpracheTextBuchstabieren =
        Eintrag(MenuSprache, QStringLiteral("Text &buchstabieren"), QKeySequence(Qt::CTRL | Qt::Key_1));
    MenuSpracheGeschriebenesBuchstabieren =
        Eintrag(MenuSprache, QStringLiteral("Geschriebenes buchstabi&eren"), QKeySequence(Qt::CTRL | Qt::Key_2));
    MenuSprache->addSeparator();
    MenuSpracheAudioWiederholen =
        Eintrag(MenuSprache, QStringLiteral("Audiotext &wiederholen"), QKeySequence(Qt::CTRL | Qt::Key_W));
    MenuSpracheKennzahlen =
        Eintrag(MenuSprache, QStringLiteral("Tempo und &Fehler sprechen"), QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(MenuSprache, &QMenu::aboutToShow, this, &TForm1::MenuSpracheClick);
    const std::pair<QAction *, int> tags[] = {{MenuSpracheStoppen, 1},
                                              {MenuSpracheTextSprechen, 2},
                                              {MenuSpracheGeschriebenesSprechen, 4},
                                              {MenuSpracheTextBuchstabieren, 3},
                                              {MenuSpracheGeschriebenesBuchstabieren, 5}};
    for (auto [item, tag] : tags)
        Verbinden(item, &TForm1::MenuSpracheClick, [this, tag = tag] { MenuSpracheFunktionenClick(tag); });
    Verbinden(MenuSpracheAudioWiederholen, &TForm1::MenuSpracheClick, [this] { MenuSpracheAudioWiederholenClick(); });
    Verbinden(MenuSpracheKennzahlen, &TForm1::MenuSpracheClick, [this] { FTrainer.KennzahlenSprechen(); });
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
    Verbinden(MenuHilfeHilfe, &TForm1::MenuHilfeClick,
              [this] { HilfeTextOeffnen(QStringLiteral("Tastwerk-Hilfe.txt")); });
    Verbinden(MenuHilfeKurztasten, &TForm1::MenuHilfeClick,
              [this] { HilfeTextOeffnen(QStringLiteral("Kurztasten.txt")); });
    Verbinden(MenuHilfeHistory, &TForm1::MenuHilfeClick, [this] { HilfeTextOeffnen(QStringLiteral("History.txt")); });
    Verbinden(MenuHilfeZeilenkonverter, &TForm1::MenuHilfeClick, [this] {
        ShellRun(FTrainer.Dienste().Shell, FTrainer.ProgrammOrdner() + QStringLiteral("Tastwandler"));
    });
    Verbinden(MenuHilfeMail, &TForm1::MenuHilfeClick, [this] {
        ShellRun(FTrainer.Dienste().Shell,
                 QStringLiteral("mailto:" TW_MAKER_MAIL "?subject=") +
                     QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf16(ProgrammTitel))));
    });
    Verbinden(MenuHilfeHomepage, &TForm1::MenuHilfeClick,
              [this] { ShellRun(FTrainer.Dienste().Shell, QStringLiteral(TW_MAKER_HOMEPAGE)); });
    Verbinden(MenuHilfeSpenden, &TForm1::MenuHilfeClick,
              [this] { ShellRun(FTrainer.Dienste().Shell, QStringLiteral(TW_MAKER_HOMEPAGE "spenden.htm")); });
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
        connect(a, &QAction::triggered, this, [this] { Lauf().PuBlockierenClick(); });
    }
    PuWeiter = PopupMenu1->addAction(MenuAktWeiter->text());
    PuZurueck = PopupMenu1->addAction(MenuAktZurueck->text());
    connect(PuWeiter, &QAction::triggered, this, [this] { Lauf().MenuAktWeiterZurueckClick(1); });
    connect(PuZurueck, &QAction::triggered, this, [this] { Lauf().MenuAktWeiterZurueckClick(2); });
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
    MenuDateiDesktopLink->setChecked(DesktopShortcutExists(FTrainer.Dienste().Shell, QStringLiteral("Tastwerk")));
    MenuDateiClose->setEnabled(Lauf().BereichAktiv());
    const int modus = int(FTrainer.Updater().CheckMode());
    for (int tag = 0; tag < 4; ++tag)
        MenuDateiUpdateCheckModus[tag]->setChecked(tag == modus);
}

void TForm1::MenuAktClick()
{
    MenuAktBereich->setEnabled(true);
    MenuAktDatei->setEnabled(Lauf().BereichAktiv());
    MenuAktNeu->setEnabled(Lauf().DateiAktiv());
    MenuAktWeiter->setEnabled(Lauf().WeiterMoeglich());
    MenuAktZurueck->setEnabled(Lauf().ZurueckMoeglich());
    MenuAktProtokollLesen->setEnabled(Lauf().ProtokollLesenMoeglich());
}

bool TForm1::HilfeDateiDa(const QString &name) const
{
    return QFileInfo::exists(FTrainer.ProgrammOrdner() + name);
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
    OpenTextDocument(FTrainer.Dienste().Shell, FTrainer.Dienste().Windows, FTrainer.ProgrammOrdner() + name);
}

void TForm1::MenuDateiDesktopLinkClick()
{
    if (DesktopShortcutExists(FTrainer.Dienste().Shell, QStringLiteral("Tastwerk"))) {
        DeleteDesktopShortcuts(FTrainer.Dienste().Shell, QStringLiteral("Tastwerk"));
        return;
    }
    const QStringList links = DesktopShortcutFiles(FTrainer.Dienste().Shell, QStringLiteral("Tastwerk"));
    if (!links.isEmpty())
        CreateShellLink(links.first(), FTrainer.Dienste().Ordner.ProgrammDatei, {}, {}, QStringLiteral("Tastwerk"));
}

void TForm1::MenuHilfeInfoClick()
{
    FDialoge->Info(QString::fromUtf16(ProgrammTitel) +
                   QStringLiteral("\r\nEin Programm zum Erlernen des Schreibens am PC.\r" TW_MAKER_ZEILEN));
}

void TForm1::MenuAktBereichClick()
{
    FTrainer.BereichWaehlen();
}

void TForm1::MenuAktDateiClick()
{
    FTrainer.DateiWaehlen();
}

void TForm1::Lbl1DatentitelClick()
{
    FTrainer.TitelGeklickt();
}

void TForm1::MenuHilfeUpdateClick()
{
    FTrainer.UpdateStarten(windowTitle());
}

void TForm1::MenuDateiOptionenClick()
{
    TEinstellungen neu;
    if (!FDialoge->Optionen(FTrainer.Einst(), neu))
        return;
    FensterMasseMerken();
    FTrainer.OptionenUebernehmen(neu);
}

void TForm1::MenuAnsSchriftartClick()
{
    ModalBeginn(); // player stopped, status line and automatic speaking paused
    MerkActiveControl = QApplication::focusWidget();
    TAnzeigeStil neu;
    if (FDialoge->Schrifteinstellungen(Stil(), &FTrainer.AppTolk(), neu)) {
        // The dialog decides boldness only; italic, underline and strike-out stay as they were.
        TTrainingFont f = FTrainer.Einstellungen().Font;
        f.Name = neu.Font.family();
        f.Size = neu.Font.pointSize();
        f.Bold = neu.Font.bold();
        f.Color = TTrainingFont::RgbColor(neu.FontColor.red(), neu.FontColor.green(), neu.FontColor.blue());
        FensterMasseMerken();
        FTrainer.SchriftUebernehmen(f, HintergrundNrZuFarbe(neu.Background)); // fonts, colours and the caret follow
    }
    SetActiveControl();
    Lauf().NewCaret();
    Timer1Status->start();
}

void TForm1::MenuAktFortschrittClick()
{
    QVector<TLaufSumme> laeufe, tage;
    QString fehler;
    if (!FTrainer.FortschrittLesen(laeufe, tage, fehler)) {
        FDialoge->Information(fehler);
        return;
    }
    FDialoge->Fortschritt(laeufe, tage);
}

void TForm1::MenuAktUebungClick()
{
    FTrainer.UebungAusMeinenFehlern([this](const QString &satz) { FDialoge->Information(satz); });
}

void TForm1::Hinweis(const QString &text)
{
    FDialoge->Information(text);
}
