/*
 * Shows a modal list of titles and reports which row was chosen. The caller fills it with SetTitel
 * first and sets the row with SetItemIndex afterwards, because filling clears the list and its
 * current row. Either button or an activated entry ends the dialog, and ItemIndex then tells the
 * choice. Style and layout are applied at each show, from the size the owner's window has at that
 * moment.
 */
#include "KatDlgC.h"

#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

TKatDlg::TKatDlg(QWidget *owner, const TAnzeigeStil &stil) : QDialog(owner), FStil(stil)
{
    ListBox1 = new QListWidget(this);
    Btn1Weiter = new QPushButton(this);
    Btn2Abbrechen = new QPushButton(this);
    Btn1Weiter->setDefault(true);
    Btn1Weiter->setAutoDefault(true);
    connect(Btn1Weiter, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn2Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the list chooses the entry.
    connect(ListBox1, &QListWidget::itemActivated, this, &QDialog::accept);
    setTabOrder(ListBox1, Btn1Weiter);
    setTabOrder(Btn1Weiter, Btn2Abbrechen);
    CaptionZuweisen();
}

void TKatDlg::CaptionZuweisen()
{
    setWindowTitle(QStringLiteral("Trainingsbereich wählen"));
    Btn1Weiter->setText(QStringLiteral("&Weiter"));
    Btn2Abbrechen->setText(QStringLiteral("&Abbrechen"));
    Btn1Weiter->setAccessibleName(QStringLiteral("Weiter"));
    Btn2Abbrechen->setAccessibleName(QStringLiteral("Abbrechen"));
}

void TKatDlg::SetTitel(const QString &titelText)
{
    ListBox1->clear();
    // Splitting an empty text would give one blank entry, so the list is left empty instead.
    if (!titelText.isEmpty())
        ListBox1->addItems(titelText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))));
}

void TKatDlg::SetItemIndex(int index)
{
    ListBox1->setCurrentRow(index);
}

int TKatDlg::ItemIndex() const
{
    // This is -1 when no row is current, for instance after SetTitel with an empty text.
    return ListBox1->currentRow();
}

void TKatDlg::showEvent(QShowEvent *event)
{
    // The caller may have replaced the caption; the list is named after it.
    ListBox1->setAccessibleName(windowTitle());
    SchriftartZuweisen();
    QDialog::showEvent(event);
    ListBox1->setFocus();
}

void TKatDlg::SchriftartZuweisen()
{
    StilZuweisen(this, FStil);
    SchalterEinrichten();
}

void TKatDlg::SchalterEinrichten()
{
    SchalterGroessen({Btn1Weiter, Btn2Abbrechen});
    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main)
        resize(Prozent(main->width(), 95), Prozent(main->height(), 80));
    const int cw = width(), ch = height();
    ListBox1->setGeometry(10, 10, cw - 20, ch - Btn1Weiter->height() - 20);
    // QRect::bottom() is the last row inside the rectangle, hence the 1 before the gap of 10.
    const int top = ListBox1->geometry().bottom() + 1 + 10;
    // The free width is shared equally between left, middle and right: with cw 620 and buttons 100
    // wide, they start at 140 and 380.
    Btn1Weiter->move((cw - 2 * Btn1Weiter->width()) / 3, top);
    Btn2Abbrechen->move(2 * Btn1Weiter->x() + Btn1Weiter->width(), top);
    FensterEinrichten(this, main);
}
