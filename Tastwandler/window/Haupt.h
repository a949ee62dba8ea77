#pragma once
// The converter's main window: source text on the left, the training file on the
// right, the convert button below, everything reachable by menu and keyboard.
#include <QFont>
#include <QMainWindow>

#include "Ansager.h"
#include "Dialoge.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

extern const QString Tastwandler_Titel;

class IWindowSystem;

class TWandlerForm : public QMainWindow
{
    Q_OBJECT
public:
    // The screen reader's voice, the modal dialogs and the window system (which brings the windows
    // to the front on a hand-off, see KwForeground.h) outlive the window.
    TWandlerForm(IAnsager &ansager, IDialoge &dialoge, IWindowSystem &windows, QWidget *parent = nullptr);
    ~TWandlerForm() override;

    void Button1Click();
    void MenuDateiOeffnenClick();
    void MenuDateiSpeichernClick();
    void MenuAktZeilenwechselClick();
    void MenuAnsichtSchriftartClick();
    void MenuHilfeInfoClick();
    void UpdateMenus();
    // Brings the window to the front (hand-off from a second start).
    void NachVorne();

    QLabel *Label1, *Label2;
    QPlainTextEdit *RichEdit1, *RichEdit2;
    QPushButton *Button1;
    QMenu *PopupMenu1;
    QAction *MenuDateiOeffnen, *MenuDateiSpeichern, *MenuDateiBeenden;
    QAction *MenuBearbeitenAllesMarkieren, *MenuBearbeitenKopieren, *MenuBearbeitenAusschneiden,
        *MenuBearbeitenEinfuegen, *MenuBearbeitenLoeschen, *MenuBearbeitenRueck;
    QAction *MenuAktUmwandeln, *MenuAktZeilenwechsel, *MenuAnsichtSchriftart, *MenuHilfeInfo;
    QAction *PuAllesMarkieren, *PuKopieren, *PuAusschneiden, *PuEinfuegen, *PuLoeschen, *PuRueck, *PuSpeichern;
    // The font of the font dialog, given to both fields.
    QFont FontDialog1;

    // The whole text of a field, every character as the field holds it, with CR LF line ends.
    static QString FeldText(const QPlainTextEdit *feld);
    // Gives a field this text; FeldText gives it back, line ends as CR LF.
    static void FeldSetzen(QPlainTextEdit *feld, const QString &text);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CaptionZuweisen();
    void MenusAnlegen();
    void SchalterEinrichten();
    void SchriftUndFarbenZuweisen();
    void FensterEinrichten();
    void RichEditEnters(QPlainTextEdit *feld);
    QPlainTextEdit *FokusFeld() const;
    void Bearbeiten(void (QPlainTextEdit::*aktion)());
    void BearbeitenLoeschen();

    IAnsager &Tolk;
    IDialoge &FDialoge;
    IWindowSystem &FWindows;
    bool IsClosing = false;
    bool FGezeigtS = false;
};
