/*
 * Builds the window's menus and makes sure that a command runs only when its menu's enabling rule
 * allows it. A rule runs when its menu opens, so the user sees what is possible, and again through
 * Verbinden when an item is triggered, by mouse or by key. In between, AlleFreigeben switches the
 * items on again, because Qt ignores the shortcut of a disabled action. An enabled item in a
 * closed menu therefore says nothing about whether its command is possible; the rule has to be run
 * first.
 */
#include "TrainerMenues.h"

#include "FensterDialoge.h"
#include "KwShell.h"
#include "KwUpdaterC.h"
#include "TrainerC.h"
#include "UpdateBefehle.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QUrl>

#ifndef TW_MAKER_HOMEPAGE
// A build may define this and the next two macros itself. Each must be a string literal, since it
// is joined to neighbouring literals at compile time, and the home page must end in a slash
// because a page name is appended to it directly.
#define TW_MAKER_HOMEPAGE "https://tastwerk.invalid/"
#endif
#ifndef TW_MAKER_MAIL
#define TW_MAKER_MAIL "kontakt@tastwerk.invalid"
#endif
#ifndef TW_MAKER_ZEILEN
#define TW_MAKER_ZEILEN "Herausgeber: (nicht eingetragen)"
#endif

namespace {

// An omitted shortcut is an empty key sequence, which leaves the item without a key. The window
// context lets the key work wherever the focus is in the active window, not just while the menu is
// open.
QAction *Eintrag(QMenu *menu, const QString &caption, const QKeySequence &shortcut = {})
{
    QAction *a = menu->addAction(caption);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
}

} // namespace

// On each trigger the rule is run afresh, its verdict is saved in frei, the whole menu is enabled
// again and only then the handler may run. The verdict must be taken before AlleFreigeben, which
// would turn every refusal into a yes. Example: Ctrl+Left arrives while ZurueckMoeglich() is
// false; the item is enabled from earlier, so it fires, MenuAktClick disables it, frei becomes
// false, the item is enabled again and nothing else happens.
void TTrainerMenues::Verbinden(QAction *item, void (TTrainerMenues::*regel)(), std::function<void()> handler)
{
    // QMenu::addAction makes the menu the parent of its action, which is how the menu is found
    // again below. The rule passed in must be the one of that same menu: another menu's rule would
    // disable items there that this call does not enable again.
    connect(item, &QAction::triggered, this, [this, item, regel, handler = std::move(handler)] {
        (this->*regel)();
        const bool frei = item->isEnabled() && item->isVisible();
        // Shortcuts keep working between two openings of the menu.
        AlleFreigeben(qobject_cast<QMenu *>(item->parent()));
        if (frei)
            handler();
    });
}

// Enables the items regardless of the rules, so it may run only after their verdict has been used.
// Items whose property "nichtGebaut" is true keep their state; an item without the property yields
// an invalid QVariant, which toBool() reads as false, and is enabled. A null menu, as the cast in
// Verbinden gives for another kind of parent, is ignored.
void TTrainerMenues::AlleFreigeben(QMenu *menu)
{
    if (!menu)
        return;
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && !a->property("nichtGebaut").toBool())
            a->setEnabled(true);
}

// The order of the calls is the order of the menus in the bar. PopupMenu1Anlegen has to come after
// MenuAktAnlegen because it copies captions from that menu's items. The trainer must already be
// able to answer, since building the help menu runs its rule. Window, trainer and dialogs are held
// by reference and have to outlive this object.
TTrainerMenues::TTrainerMenues(QMainWindow &fenster, TTrainer &trainer, IFensterDialoge &dialoge,
                               TFensterBefehle befehle)
    : FFenster(fenster), FTrainer(trainer), FDialoge(dialoge), FBefehle(std::move(befehle))
{
    MenuDateiAnlegen();
    MenuAktAnlegen();
    MenuSpracheAnlegen();
    MenuAns = FFenster.menuBar()->addMenu(QStringLiteral("&Ansicht"));
    MenuAnsSchriftart = Eintrag(MenuAns, QStringLiteral("&Schrifteinstellungen..."));
    connect(MenuAnsSchriftart, &QAction::triggered, this, [this] { FBefehle.Schriftart(); });
    MenuHilfeAnlegen();
    PopupMenu1Anlegen();
    // A rule may have disabled items while the menu was open; left that way, their shortcuts would
    // stay dead even after the command became possible. The help menu is left out, so on closing
    // it keeps the state that MenuHilfeClick gave it.
    for (QMenu *m : {MenuDatei, MenuAkt, MenuSprache, MenuHilfe})
        connect(m, &QMenu::aboutToHide, this, [this, m] {
            if (m != MenuHilfe)
                AlleFreigeben(m);
        });
}

void TTrainerMenues::MenuDateiAnlegen()
{
    MenuDatei = FFenster.menuBar()->addMenu(QStringLiteral("&Datei"));
    MenuDateiOptionen = Eintrag(MenuDatei, QStringLiteral("&Optionen..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    MenuDateiUpdateCheck = MenuDatei->addMenu(QStringLiteral("&Updateprüfung"));
    auto *gruppe = new QActionGroup(&FFenster);
    const QString namen[4] = {QStringLiteral("Bei &jedem Programmstart"), QStringLiteral("Einmal &täglich"),
                              QStringLiteral("Einmal &wöchentlich"), QStringLiteral("&Keine automatische Prüfung")};
    // The index doubles as the TUpdateCheckMode value, so the captions above must stay in the
    // order of that enumeration. MenuDateiClick then sets the marks from what the updater reports.
    // This cannot loop, because setChecked() does not emit triggered.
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
    // Qt flips the mark by itself on a click. MenuDateiClick, run first by Verbinden, puts it back
    // to what DesktopVerknuepfungDa() reports, and the handler then switches the link; the mark
    // follows when the menu is next opened.
    MenuDateiDesktopLink->setCheckable(true);
    MenuDateiProtokollordner =
        Eintrag(MenuDatei, QStringLiteral("&Protokollordner öffnen..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    MenuDatei->addSeparator();
    MenuDateiClose = Eintrag(MenuDatei, QStringLiteral("S&chließen"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    MenuDateiBeenden = Eintrag(MenuDatei, QStringLiteral("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(MenuDatei, &QMenu::aboutToShow, this, &TTrainerMenues::MenuDateiClick);
    Verbinden(MenuDateiOptionen, &TTrainerMenues::MenuDateiClick, [this] { FBefehle.Optionen(); });
    Verbinden(MenuDateiDesktopLink, &TTrainerMenues::MenuDateiClick,
              [this] { FTrainer.DesktopVerknuepfungUmschalten(); });
    Verbinden(MenuDateiProtokollordner, &TTrainerMenues::MenuDateiClick,
              [this] { FTrainer.Lauf().MenuDateiProtokollordnerClick(); });
    Verbinden(MenuDateiClose, &TTrainerMenues::MenuDateiClick, [this] { FTrainer.Lauf().MenuDateiCloseClick(); });
    // close() passes through the window's close event, so quitting from the menu takes the same
    // way as closing the window by its frame.
    Verbinden(MenuDateiBeenden, &TTrainerMenues::MenuDateiClick, [this] { FFenster.close(); });
}

void TTrainerMenues::MenuAktAnlegen()
{
    MenuAkt = FFenster.menuBar()->addMenu(QStringLiteral("A&ktionen"));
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
    connect(MenuAkt, &QMenu::aboutToShow, this, &TTrainerMenues::MenuAktClick);
    Verbinden(MenuAktBereich, &TTrainerMenues::MenuAktClick, [this] { FTrainer.BereichWaehlen(); });
    Verbinden(MenuAktDatei, &TTrainerMenues::MenuAktClick, [this] { FTrainer.DateiWaehlen(); });
    Verbinden(MenuAktNeu, &TTrainerMenues::MenuAktClick, [this] { FTrainer.Lauf().MenuAktNeuClick(); });
    // 1 means forward and 2 back; the pop-up menu passes the same two values.
    Verbinden(MenuAktWeiter, &TTrainerMenues::MenuAktClick, [this] { FTrainer.Lauf().MenuAktWeiterZurueckClick(1); });
    Verbinden(MenuAktZurueck, &TTrainerMenues::MenuAktClick, [this] { FTrainer.Lauf().MenuAktWeiterZurueckClick(2); });
    Verbinden(MenuAktProtokollLesen, &TTrainerMenues::MenuAktClick,
              [this] { FTrainer.Lauf().MenuAktProtokollLesenClick(); });
    Verbinden(MenuAktErkunden, &TTrainerMenues::MenuAktClick, [this] { FBefehle.Erkunden(); });
    Verbinden(MenuAktFortschritt, &TTrainerMenues::MenuAktClick, [this] { MenuAktFortschrittClick(); });
    // The trainer hands its sentence back through the callback, so it needs no dialog of its own.
    Verbinden(MenuAktUebung, &TTrainerMenues::MenuAktClick,
              [this] { FTrainer.UebungAusMeinenFehlern([this](const QString &satz) { FDialoge.Information(satz); }); });
}

void TTrainerMenues::MenuSpracheAnlegen()
{
    MenuSprache = FFenster.menuBar()->addMenu(QStringLiteral("&Sprachsteuerung"));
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
    connect(MenuSprache, &QMenu::aboutToShow, this, &TTrainerMenues::MenuSpracheClick);
    // The numbers are those SprachFunktion expects, not positions in the menu: the third command,
    // Geschriebenes sprechen, has 4 and the fourth, Text buchstabieren, has 3. Moving an item in
    // the menu must not change its number.
    const std::pair<QAction *, int> tags[] = {{MenuSpracheStoppen, 1},
                                              {MenuSpracheTextSprechen, 2},
                                              {MenuSpracheGeschriebenesSprechen, 4},
                                              {MenuSpracheTextBuchstabieren, 3},
                                              {MenuSpracheGeschriebenesBuchstabieren, 5}};
    for (auto [item, tag] : tags)
        Verbinden(item, &TTrainerMenues::MenuSpracheClick, [this, tag = tag] { FTrainer.SprachFunktion(tag); });
    Verbinden(MenuSpracheAudioWiederholen, &TTrainerMenues::MenuSpracheClick, [this] { FTrainer.AudioWiederholen(); });
    Verbinden(MenuSpracheKennzahlen, &TTrainerMenues::MenuSpracheClick, [this] { FTrainer.KennzahlenSprechen(); });
}

void TTrainerMenues::MenuHilfeAnlegen()
{
    MenuHilfe = FFenster.menuBar()->addMenu(QStringLiteral("&Hilfe"));
    MenuHilfeHilfe = Eintrag(MenuHilfe, QStringLiteral("&Hilfe..."), QKeySequence(Qt::Key_F1));
    MenuHilfeKurztasten = Eintrag(MenuHilfe, QStringLiteral("&Kurztasten..."));
    MenuHilfeHistory = Eintrag(MenuHilfe, QStringLiteral("&Änderungen..."));
    MenuHilfeZeilenkonverter = Eintrag(MenuHilfe, QStringLiteral("&Zeilenkonverter starten..."));
    MenuHilfeMail = Eintrag(MenuHilfe, QStringLiteral("&Mail an den Programmierer..."));
    MenuHilfeHomepage = Eintrag(MenuHilfe, QStringLiteral("Home&page..."));
    MenuHilfeSpenden = Eintrag(MenuHilfe, QStringLiteral("&Spenden..."));
    MenuHilfeUpdate = Eintrag(MenuHilfe, QStringLiteral("&Aktualisierung..."));
    MenuHilfeInfo = Eintrag(MenuHilfe, QStringLiteral("&Info"));
    connect(MenuHilfe, &QMenu::aboutToShow, this, &TTrainerMenues::MenuHilfeClick);
    // Run once while building, so that F1 and the converter item match the files present before
    // the menu has ever been opened.
    MenuHilfeClick();
    Verbinden(MenuHilfeHilfe, &TTrainerMenues::MenuHilfeClick,
              [this] { HilfeTextOeffnen(QStringLiteral("Tastwerk-Hilfe.txt")); });
    Verbinden(MenuHilfeKurztasten, &TTrainerMenues::MenuHilfeClick,
              [this] { HilfeTextOeffnen(QStringLiteral("Kurztasten.txt")); });
    Verbinden(MenuHilfeHistory, &TTrainerMenues::MenuHilfeClick,
              [this] { HilfeTextOeffnen(QStringLiteral("History.txt")); });
    Verbinden(MenuHilfeZeilenkonverter, &TTrainerMenues::MenuHilfeClick, [this] {
        ShellRun(FTrainer.Dienste().Shell, FTrainer.ProgrammOrdner() + QStringLiteral("Tastwandler"));
    });
    // The title is percent-encoded because it becomes part of a mailto address: a blank turns into
    // %20, and a character such as & would otherwise end the subject.
    Verbinden(MenuHilfeMail, &TTrainerMenues::MenuHilfeClick, [this] {
        ShellRun(FTrainer.Dienste().Shell,
                 QStringLiteral("mailto:" TW_MAKER_MAIL "?subject=") +
                     QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf16(ProgrammTitel))));
    });
    Verbinden(MenuHilfeHomepage, &TTrainerMenues::MenuHilfeClick,
              [this] { ShellRun(FTrainer.Dienste().Shell, QStringLiteral(TW_MAKER_HOMEPAGE)); });
    Verbinden(MenuHilfeSpenden, &TTrainerMenues::MenuHilfeClick,
              [this] { ShellRun(FTrainer.Dienste().Shell, QStringLiteral(TW_MAKER_HOMEPAGE "spenden.htm")); });
    Verbinden(MenuHilfeUpdate, &TTrainerMenues::MenuHilfeClick,
              [this] { FTrainer.UpdateStarten(FFenster.windowTitle()); });
    Verbinden(MenuHilfeInfo, &TTrainerMenues::MenuHilfeClick, [this] {
        FDialoge.Info(QString::fromUtf16(ProgrammTitel) +
                      QStringLiteral("\r\nEin Programm zum Erlernen des Schreibens am PC.\r" TW_MAKER_ZEILEN));
    });
}

void TTrainerMenues::PopupMenu1Anlegen()
{
    PopupMenu1 = new QMenu(&FFenster);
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
        connect(a, &QAction::triggered, this, [this] { FTrainer.Lauf().PuBlockierenClick(); });
    }
    // These are actions of their own without shortcuts. Giving them the keys of the main menu's
    // items as well would make those keys ambiguous in Qt, and neither action would fire. Without
    // a key they can be chosen only from the open pop-up, whose state is fresh, so they are
    // connected directly and not through Verbinden.
    PuWeiter = PopupMenu1->addAction(MenuAktWeiter->text());
    PuZurueck = PopupMenu1->addAction(MenuAktZurueck->text());
    connect(PuWeiter, &QAction::triggered, this, [this] { FTrainer.Lauf().MenuAktWeiterZurueckClick(1); });
    connect(PuZurueck, &QAction::triggered, this, [this] { FTrainer.Lauf().MenuAktWeiterZurueckClick(2); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TTrainerMenues::PopupMenu1Popup);
}

// Borrows the verdict of the action menu: its rule sets the main items, their captions and states
// are copied, and then the main items are enabled again. That last step is needed here because the
// action menu itself was never opened and so sends no aboutToHide; without it a refused Ctrl+Right
// would stay dead. Copying after it would show both entries as possible in every case.
void TTrainerMenues::PopupMenu1Popup()
{
    MenuAktClick();
    PuWeiter->setText(MenuAktWeiter->text());
    PuWeiter->setEnabled(MenuAktWeiter->isEnabled());
    PuZurueck->setText(MenuAktZurueck->text());
    PuZurueck->setEnabled(MenuAktZurueck->isEnabled());
    AlleFreigeben(MenuAkt);
}

// Sets marks as well as states. With a mode of 2, for instance, the loop checks the weekly entry
// and unchecks the other three.
void TTrainerMenues::MenuDateiClick()
{
    MenuDateiDesktopLink->setChecked(FTrainer.DesktopVerknuepfungDa());
    MenuDateiClose->setEnabled(FTrainer.Lauf().BereichAktiv());
    const int modus = int(FTrainer.Updater().CheckMode());
    for (int tag = 0; tag < 4; ++tag)
        MenuDateiUpdateCheckModus[tag]->setChecked(tag == modus);
}

// Choosing an area is possible at any time, choosing a file needs an active area, and restarting
// needs an active file. Exploring, progress and the exercise from mistakes are not touched here,
// so for them the check in Verbinden lets the handler run, and the handler has to deal with having
// nothing to offer.
void TTrainerMenues::MenuAktClick()
{
    MenuAktBereich->setEnabled(true);
    MenuAktDatei->setEnabled(FTrainer.Lauf().BereichAktiv());
    MenuAktNeu->setEnabled(FTrainer.Lauf().DateiAktiv());
    MenuAktWeiter->setEnabled(FTrainer.Lauf().WeiterMoeglich());
    MenuAktZurueck->setEnabled(FTrainer.Lauf().ZurueckMoeglich());
    MenuAktProtokollLesen->setEnabled(FTrainer.Lauf().ProtokollLesenMoeglich());
}

// The name is appended without a separator, so this relies on ProgrammOrdner() ending in one.
bool TTrainerMenues::HilfeDateiDa(const QString &name) const
{
    return QFileInfo::exists(FTrainer.ProgrammOrdner() + name);
}

// Looks at the disk on every call, so a file added or removed while the program runs counts from
// the next opening or trigger. A missing help text or updater leaves its entry visible but grey,
// whereas a missing converter hides the entry altogether.
void TTrainerMenues::MenuHilfeClick()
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

// Does not check for the file itself: the help items reach it through Verbinden, whose rule has
// just looked for it.
void TTrainerMenues::HilfeTextOeffnen(const QString &name)
{
    OpenTextDocument(FTrainer.Dienste().Shell, FTrainer.Dienste().Windows, FTrainer.ProgrammOrdner() + name);
}

void TTrainerMenues::MenuAktFortschrittClick()
{
    QVector<TLaufSumme> laeufe, tage;
    QString fehler;
    // Both lists have the same type, so swapping runs and days would still compile; the order must
    // match here and in the call to Fortschritt. On failure fehler is shown in place of the
    // progress dialog.
    if (!FTrainer.FortschrittLesen(laeufe, tage, fehler)) {
        FDialoge.Information(fehler);
        return;
    }
    FDialoge.Fortschritt(laeufe, tage);
}

// One call to the trainer decides all six states, so they belong to the same moment. Whether the
// input is locked has to be asked of the window. Tempo und Fehler sprechen has no flag here and
// stays available.
void TTrainerMenues::MenuSpracheClick()
{
    const TSprachFreigaben frei = FTrainer.SprachFreigaben(FBefehle.EingabeGesperrt());
    MenuSpracheStoppen->setEnabled(frei.Stoppen);
    MenuSpracheTextSprechen->setEnabled(frei.TextSprechen);
    MenuSpracheTextBuchstabieren->setEnabled(frei.TextBuchstabieren);
    MenuSpracheGeschriebenesSprechen->setEnabled(frei.GeschriebenesSprechen);
    MenuSpracheGeschriebenesBuchstabieren->setEnabled(frei.GeschriebenesBuchstabieren);
    MenuSpracheAudioWiederholen->setEnabled(frei.AudioWiederholen);
}

// Takes the way of the key on purpose: trigger() runs through Verbinden, so MenuSpracheClick still
// decides whether there is anything to stop.
void TTrainerMenues::WiedergabeStoppen()
{
    MenuSpracheStoppen->trigger();
}

// Reads the keys from the actions themselves, so the hints follow a changed shortcut without a
// second list. NativeText gives the platform's own spelling, and an action without a key gives an
// empty text.
TKurztastenTexte TTrainerMenues::Kurztasten() const
{
    const auto taste = [](QAction *a) { return a->shortcut().toString(QKeySequence::NativeText); };
    return {.Bereich = taste(MenuAktBereich),
            .Datei = taste(MenuAktDatei),
            .Neu = taste(MenuAktNeu),
            .Weiter = taste(MenuAktWeiter),
            .Zurueck = taste(MenuAktZurueck)};
}

QString TTrainerMenues::ErkundenTaste() const
{
    return MenuAktErkunden->shortcut().toString(QKeySequence::NativeText);
}
