/*
 * Shows a read-only text and reports through the dialog result whether to go on, repeat or close.
 * The text, the flags and the sound settings have to be set before showing, because showEvent
 * derives captions, visible buttons and layout from them and then starts the timer for the sound.
 * Shortcuts and the keys caught in the text field end in clicks on the buttons, so each result is
 * set in one place.
 */
#include "FertigDlgC.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

TFertigDlg::TFertigDlg(QWidget *owner, const TAnzeigeStil &stil, const TTimerFabrik &timerMachen)
    : QDialog(owner), FStil(stil)
{
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setReadOnly(true);
    // Must follow setReadOnly, which sets the interaction flags itself; the keyboard flag lets the
    // user move through the text with a caret.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    RichEdit1->installEventFilter(this);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, &TFertigDlg::PuMenu1Popup);

    Btn1Weiter = new QPushButton(this);
    Btn2Wiederholen = new QPushButton(this);
    Btn3Abbrechen = new QPushButton(this);
    Btn1Weiter->setDefault(true);
    connect(Btn1Weiter, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn2Wiederholen, &QPushButton::clicked, this, [this] { done(Retry); });
    connect(Btn3Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(RichEdit1, Btn1Weiter);
    setTabOrder(Btn1Weiter, Btn2Wiederholen);
    setTabOrder(Btn2Wiederholen, Btn3Abbrechen);

    // The hidden items exist for their shortcuts.
    auto item = [this](const QString &text, const QKeySequence &keys, QPushButton *target) {
        auto *a = new QAction(text, this);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        if (target)
            connect(a, &QAction::triggered, target, [target] {
                // A hidden button's shortcut must not close the dialog with a result that is not
                // on offer.
                if (target->isVisible())
                    target->click();
            });
        // Adding the action to the dialog makes its shortcut work without any menu showing it.
        addAction(a);
        return a;
    };
    PuKopieren = new QAction(QStringLiteral("Text &kopieren"), this);
    connect(PuKopieren, &QAction::triggered, this, &TFertigDlg::PuKopierenClick);
    PuWeiter1 = item(QStringLiteral("Weiter"), QKeySequence(Qt::CTRL | Qt::Key_W), Btn1Weiter);
    PuWeiter2 = new QAction(QStringLiteral("Weiter"), this); // Enter is handled in the field
    PuWiederholen = item(QString(), QKeySequence(Qt::CTRL | Qt::Key_R), Btn2Wiederholen);
    PuClose = item(QStringLiteral("Schließen"), QKeySequence(Qt::CTRL | Qt::Key_F4), Btn3Abbrechen);
    // Stopping first makes this a single shot per showing. The callback uses TimerPlay, which is
    // assigned only when the factory returns, so the factory must not call it at once.
    TimerPlay = timerMachen(5, [this] {
        TimerPlay->Stop();
        Play();
    });
}

void TFertigDlg::SetText(const QString &text)
{
    RichEdit1->setPlainText(text);
}

void TFertigDlg::CaptionZuweisen()
{
    const QString caption =
        FertigS ? QStringLiteral("Das Training ist abgeschlossen") : QStringLiteral("Protokoll lesen");
    setWindowTitle(caption);
    // The result and what Enter does are read with the field as the dialog opens: a screen reader
    // would otherwise say its first line only (Orca reads no description of a text field).
    const QString ergebnis = FertigS ? RichEdit1->toPlainText().simplified() : QString();
    RichEdit1->setAccessibleName(ergebnis.isEmpty() ? caption : caption + QStringLiteral(": ") + ergebnis);
    RichEdit1->setAccessibleDescription(ergebnis);
    Btn1Weiter->setText(QStringLiteral("&Weiter"));
    Btn2Wiederholen->setText(QStringLiteral("Wiede&rholen"));
    Btn3Abbrechen->setText(QStringLiteral("S&chließen"));
    // The accessible names repeat the captions without the ampersand that marks the access key.
    Btn1Weiter->setAccessibleName(QStringLiteral("Weiter"));
    Btn2Wiederholen->setAccessibleName(QStringLiteral("Wiederholen"));
    Btn3Abbrechen->setAccessibleName(QStringLiteral("Schließen"));
}

// A finished file offers all three buttons, the last file drops Weiter, and the log leaves only
// Schließen. The shortcuts follow the same conditions.
void TFertigDlg::Knoepfe()
{
    Btn1Weiter->setVisible(FertigS && !EndeS);
    Btn2Wiederholen->setVisible(FertigS);
    Btn3Abbrechen->setVisible(true);
    PuWeiter1->setEnabled(FertigS && !EndeS);
    PuWiederholen->setEnabled(FertigS);
}

void TFertigDlg::showEvent(QShowEvent *event)
{
    CaptionZuweisen();
    Knoepfe();
    SchriftartZuweisen();
    QDialog::showEvent(event);
    RichEdit1->setFocus();
    // Puts the caret at the start so that reading begins with the first line.
    QTextCursor c = RichEdit1->textCursor();
    c.movePosition(QTextCursor::Start);
    RichEdit1->setTextCursor(c);
    TimerPlay->Start();
}

void TFertigDlg::Play()
{
    if (!SoundS || !FertigS)
        return;
    // The folder and file name are joined directly, so SoundsOrdner has to end with a separator.
    const QString file = SoundsOrdner + QStringLiteral("Fertig.wav");
    if (QFileInfo::exists(file) && PlaySound)
        PlaySound(file);
}

void TFertigDlg::SchriftartZuweisen()
{
    StilZuweisen(this, FStil);
    SchalterEinrichten();
}

void TFertigDlg::SchalterEinrichten()
{
    SchalterGroessen({Btn1Weiter, Btn2Wiederholen, Btn3Abbrechen});
    // Without a parent there is no window to measure, and the dialog keeps its current size.
    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main)
        resize(Prozent(main->width(), 95), Prozent(main->height(), FertigS ? 70 : 95));
    const int cw = width(), ch = height();
    // The 30 pixels are three margins of 10: above the field, below it and under the buttons. With
    // height 600 and buttons 40 high, the field is 530 high and the buttons run from 550 to 590.
    RichEdit1->setGeometry(10, 10, cw - 20, ch - Btn1Weiter->height() - 30);
    const int top = RichEdit1->y() + RichEdit1->height() + 10;
    QPushButton *b1 = Btn1Weiter, *b2 = Btn2Wiederholen, *b3 = Btn3Abbrechen;
    // Spreads the visible buttons with equal gaps, which relies on equal widths. At 1000 wide with
    // buttons of 200, three stand at 100, 400 and 700; with EndeS the two stand at 200 and 600.
    // The log's single button is centred at 400.
    b1->move(EndeS ? (cw - 2 * b1->width()) / 3 : (cw - 3 * b1->width()) / 4, top);
    b2->move(EndeS ? (cw - 2 * b2->width()) / 3 : 2 * b1->x() + b1->width(), top);
    int left3;
    if (!FertigS)
        left3 = (cw - b3->width()) / 2;
    else if (EndeS)
        left3 = 2 * b2->x() + b2->width();
    else
        left3 = b1->x() + b2->x() + b2->width();
    b3->move(left3, top);
    FensterEinrichten(this, main);
}

bool TFertigDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RichEdit1 && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter on the number pad carries KeypadModifier, so both forms count as unmodified.
            if (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier) {
                if (Btn1Weiter->isVisible())
                    Btn1Weiter->click();
                // The key is consumed even when Weiter is hidden, so Enter then does nothing.
                return true;
            }
        }
        if (k->key() == Qt::Key_Escape) {
            Btn3Abbrechen->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFertigDlg::PuMenu1Popup(const QPoint &pos)
{
    PuKopieren->setEnabled(!RichEdit1->toPlainText().isEmpty());
    QMenu menu(this);
    menu.addAction(PuKopieren);
    // The position comes in viewport coordinates, hence the mapping through the viewport. The
    // action belongs to the dialog and outlives this local menu.
    menu.exec(RichEdit1->viewport()->mapToGlobal(pos));
}

void TFertigDlg::PuKopierenClick()
{
    // The whole text, whatever is selected; the selection stays as it was.
    if (QClipboard *clip = QGuiApplication::clipboard())
        clip->setText(RichEdit1->toPlainText());
}
