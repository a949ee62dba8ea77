#pragma once
// The training window's menu bar and the fields' pop-up menu: captions and shortcuts, the
// enabling rules, and the commands behind the items, most of them handed to the trainer.
#include <QObject>
#include <QString>
#include <functional>

class IFensterDialoge;
class QAction;
class QMainWindow;
class QMenu;
class TTrainer;
struct TKurztastenTexte;

// What only the window itself can do.
struct TFensterBefehle
{
    std::function<void()> Optionen;
    std::function<void()> Schriftart;
    std::function<void()> Erkunden;
    std::function<bool()> EingabeGesperrt; // the input field is read-only
};

class TTrainerMenues : public QObject
{
public:
    TTrainerMenues(QMainWindow &fenster, TTrainer &trainer, IFensterDialoge &dialoge, TFensterBefehle befehle);

    QMenu *PopupMenu() const { return PopupMenu1; }
    // The shortcut texts the key hints name.
    TKurztastenTexte Kurztasten() const;
    QString ErkundenTaste() const;
    // "Wiedergabe stoppen" as its key gives it.
    void WiedergabeStoppen();
    // The help menu's rule also runs once before the start questions.
    void MenuHilfeClick();

private:
    friend struct TForm1Zugang;

    void MenuDateiAnlegen();
    void MenuAktAnlegen();
    void MenuSpracheAnlegen();
    void MenuHilfeAnlegen();
    void PopupMenu1Anlegen();
    // Connects an item to its handler behind its menu's enabling rule.
    void Verbinden(QAction *item, void (TTrainerMenues::*regel)(), std::function<void()> handler);
    void AlleFreigeben(QMenu *menu);
    // Enabling rules, run when a menu opens and before a shortcut of its items acts.
    void MenuDateiClick();
    void MenuAktClick();
    void MenuSpracheClick();
    void PopupMenu1Popup();
    void MenuAktFortschrittClick();
    void HilfeTextOeffnen(const QString &name);
    bool HilfeDateiDa(const QString &name) const;

    QMainWindow &FFenster;
    TTrainer &FTrainer;
    IFensterDialoge &FDialoge;
    const TFensterBefehle FBefehle;

    QMenu *MenuDatei, *MenuAkt, *MenuSprache, *MenuAns, *MenuHilfe, *MenuDateiUpdateCheck;
    QAction *MenuDateiOptionen, *MenuDateiDesktopLink, *MenuDateiProtokollordner, *MenuDateiClose, *MenuDateiBeenden;
    QAction *MenuDateiUpdateCheckModus[4];
    QAction *MenuAktBereich, *MenuAktDatei, *MenuAktNeu, *MenuAktWeiter, *MenuAktZurueck, *MenuAktProtokollLesen,
        *MenuAktErkunden, *MenuAktFortschritt, *MenuAktUebung;
    QAction *MenuSpracheStoppen, *MenuSpracheTextSprechen, *MenuSpracheGeschriebenesSprechen,
        *MenuSpracheTextBuchstabieren, *MenuSpracheGeschriebenesBuchstabieren, *MenuSpracheAudioWiederholen,
        *MenuSpracheKennzahlen;
    QAction *MenuAnsSchriftart;
    QMenu *PopupMenu1;
    QAction *PuWeiter, *PuZurueck;
    QAction *MenuHilfeHilfe, *MenuHilfeKurztasten, *MenuHilfeHistory, *MenuHilfeZeilenkonverter, *MenuHilfeMail,
        *MenuHilfeHomepage, *MenuHilfeSpenden, *MenuHilfeUpdate, *MenuHilfeInfo;
};
