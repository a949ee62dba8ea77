// Sizes and positions of the font dialog, computed from the learner's current font.
#include "KwBackFontDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>

#include "KwDialogBasis.h"
#include "KwFontMetrics.h"
#include "KwShell.h"
#include "KwUpDown.h"

namespace {

// Finds the window to centre over: the owner's top-level window, else the first visible main
// window. With neither it returns null, and FensterEinrichten then leaves the dialog where it is.
const QWidget *Bezugsfenster(const QWidget *owner)
{
    if (owner)
        return owner->window();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

// Fonts must be assigned before the layout runs, because the combo box size hints read in
// SchalterEinrichten depend on them.
void TBackFontDlg::SchriftartZuweisen()
{
    StilZuweisen(this, TAnzeigeStil{FAktFont, FAktFontColor, FAktBackColor});
    LeSize->setAlignment(Qt::AlignCenter);
    SchalterEinrichten();
}

// Each position builds on one set earlier, so the order of the steps matters. FMaxLvFontsWidth
// must already hold the list's width, since everything to the right of the list starts from it.
void TBackFontDlg::SchalterEinrichten()
{
    const int R = FRand;
    const auto breite = [this](const QString &text) { return GetTextWidthWithSpace(FAktFont, RemoveAmpersands(text)); };

    CbBold->setFixedHeight(GetControlHeight(FAktFont, CbBold));
    const QList<QPushButton *> buttons{Btn1OK, Btn2Cancel};
    QString laengste;
    int laengsteBreite = -1;
    for (QPushButton *b : buttons) {
        b->setFixedHeight(GetControlHeight(FAktFont, b));
        b->setFixedWidth(FBtnWidth);
        if (const int w = breite(b->text()); w > laengsteBreite) {
            laengsteBreite = w;
            laengste = b->text();
        }
    }
    // Both buttons get the width of the widest caption plus two M's as padding. This replaces the
    // provisional FBtnWidth set in the loop above.
    for (QPushButton *b : buttons)
        b->setFixedWidth(breite(laengste + QStringLiteral("MM")));
    const int bw = Btn1OK->width();
    const int bh = Btn1OK->height();

    LvFonts->setGeometry(R, R, FMaxLvFontsWidth, 6 * bh);
    LvFonts->header()->resizeSection(0, FMaxLvFontsWidth);

    const int editHoehe = GetControlHeight(FAktFont, EditTest);
    EditTest->setGeometry(LvFonts->x(), Unten(LvFonts) + 2 * R, EditTest->width(), editHoehe);

    // Leaves five preview heights below the preview's top edge. With R = 10 and buttons and
    // preview each 30 high, the list ends at 190, the preview starts at 210, the buttons at 380,
    // and the content is 420 high.
    const int btnTop = EditTest->y() + 5 * EditTest->height() + 2 * R;
    Btn1OK->move(Btn1OK->x(), btnTop);
    Btn2Cancel->move(Btn2Cancel->x(), btnTop);
    const int clientHoehe = Unten(Btn1OK) + R;

    const int leHoehe = GetControlHeight(FAktFont, LeSize);
    const int labelBreite = breite(LeSizeLabel->text());
    LeSize->setGeometry(Rechts(LvFonts) + R + labelBreite + FLeer, LvFonts->y() + (LvFonts->height() - leHoehe) / 3,
                        breite(QStringLiteral("MM")), leHoehe);
    const int lh = GetControlHeight(FAktFont, LeSizeLabel);
    LeSizeLabel->setGeometry(LeSize->x() - FLeer - labelBreite, LeSize->y() + (leHoehe - lh) / 2, labelBreite, lh);
    UpDown1->setGeometry(Rechts(LeSize), LeSize->y(), std::max(17, leHoehe / 2), leHoehe);

    CbBold->setGeometry(Rechts(UpDown1) + R, LeSize->y(), breite(CbBold->text() + QStringLiteral("MM")),
                        CbBold->height());
    // The check box ends the widest row, so it fixes the content width. The combo boxes and the
    // preview are stretched to this width afterwards.
    const int clientBreite = Rechts(CbBold) + R;

    const int coLeft = Rechts(LvFonts) + R;
    const int coBreite = clientBreite - R - coLeft;
    CoBoColors->setGeometry(coLeft, Unten(LeSize) + 2 * R, coBreite, CoBoColors->sizeHint().height());
    CoBoBackColors->setGeometry(coLeft, Unten(CoBoColors) + 2 * R, coBreite, CoBoBackColors->sizeHint().height());

    EditTest->setFixedWidth(clientBreite - 2 * EditTest->x());

    // Splits the spare width into three equal gaps. At 600 wide with buttons of 120, the gap is
    // 120 and the buttons start at 120 and 360.
    const int btnLeft = (clientBreite - 2 * bw) / 3;
    Btn1OK->move(btnLeft, btnTop);
    Btn2Cancel->move(2 * btnLeft + bw, btnTop);

    // The size has to be final before centring, which reads the dialog's width and height.
    Einpassen(this, QSize(clientBreite, clientHoehe));
    FensterEinrichten(this, Bezugsfenster(parentWidget()));
}
