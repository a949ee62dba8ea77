// Sizes and positions of the options dialog, computed from the learner's font.
#include "OptionenDlgC.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "KwFontMetrics.h"
#include "KwShell.h"
#include "KwUpDown.h"

namespace {

constexpr int LabelAbstand = 5;

int Breite(const QWidget *w, const QString &text)
{
    // An ampersand marks the shortcut letter and is not drawn, so it must not count towards the
    // width.
    return GetTextWidthWithSpace(w->font(), RemoveAmpersands(text));
}

// Width a list needs to show its longest row whole, frame and scroll bar included.
int ListenBreite(QAbstractItemView *lv)
{
    return lv->sizeHintForColumn(0) + 2 * lv->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, lv) +
           lv->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lv) + 4;
}

// As wide as the list, or wider where a row would be cut: the list then scrolls sideways.
int Spaltenbreite(QAbstractItemView *lv)
{
    // The column hint cancels out in the second term. With a hint of 200 and a ListenBreite of
    // 222, a list 300 wide gets a 274 column, while one 210 wide stays at 200.
    return std::max(lv->sizeHintForColumn(0), lv->width() - ListenBreite(lv) + lv->sizeHintForColumn(0) - 4);
}

// Height that shows the header and every row.
int ListenHoehe(QTreeWidget *lv)
{
    // Takes the first row's height for all rows. The hint is -1 when there is no row, hence the
    // lower bound of 1.
    return lv->header()->sizeHint().height() +
           lv->topLevelItemCount() * std::max(1, static_cast<QAbstractItemView *>(lv)->sizeHintForRow(0)) +
           2 * lv->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, lv) + 2;
}

} // namespace

// Works from top to bottom, each block starting below the one before, so the order of the steps
// matters.
void TOptionenDlg::SchalterEinrichten()
{
    const QList<QPushButton *> buttons{Btn1Reset, Btn2OK, Btn3Abbrechen};
    QString laengste;
    int laengsteBreite = -1;
    for (QPushButton *b : buttons) {
        b->setFixedHeight(GetControlHeight(b->font(), b));
        if (const int w = Breite(b, b->text()); w > laengsteBreite) {
            laengsteBreite = w;
            laengste = b->text();
        }
    }
    // All three buttons take the width of the widest caption, found by measuring and not by
    // counting letters, plus room at the sides.
    for (QPushButton *b : buttons)
        b->setFixedWidth(Breite(b, laengste + QStringLiteral("MM")));

    const QList<QCheckBox *> checks{
        Cb1ModusUeberschreiben, Cb8TextVerschwinden, Cb2Korrektur,       Cb3GrossKlein,       Cb4Cursor,
        Cb5Protokoll,           Cb6Mp3Text,          Cb9FehlerErklaeren, Cb7SoundsWiedergeben};
    int w = 0;
    for (QCheckBox *cb : checks)
        w = std::max(w, Breite(cb, cb->text() + QStringLiteral("MM")));

    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    // An owner 1000 wide gives 950. Without one, the dialog keeps its width but has at least room
    // for two columns of check box width.
    const int cw = owner ? owner->width() - 50 : std::max(width(), 2 * w + 60);

    int top = 10;
    for (QCheckBox *cb : checks) {
        cb->setGeometry(10, top, w, GetControlHeight(cb->font(), cb));
        top = Unten(cb) + 10;
    }
    const int lvLeft = w + Cb1ModusUeberschreiben->x() + 20;
    int unterCbs = Unten(Cb7SoundsWiedergeben);
    // With cw 950 and check boxes 300 wide, lvLeft is 330 and the list may take 610.
    if (cw - 10 - lvLeft >= ListenBreite(Lv1Sounds)) {
        Lv1Sounds->setGeometry(lvLeft, 10, cw - 10 - lvLeft, Unten(Cb7SoundsWiedergeben) - 10);
    } else {
        // Beside the check boxes a large font would cut the sounds short: the list goes below them.
        Lv1Sounds->setGeometry(10, unterCbs + 10, cw - 20, ListenHoehe(Lv1Sounds));
        unterCbs = Unten(Lv1Sounds);
    }
    // Spaltenbreite reads the list's width, so the geometry must be set first.
    Lv1Sounds->header()->resizeSection(0, Spaltenbreite(Lv1Sounds));

    int rgBreite = Breite(Rg1Sapi, Rg1Sapi->title());
    for (QAbstractButton *rb : Rg1SapiGruppe->buttons())
        rgBreite = std::max(rgBreite, Breite(Rg1Sapi, rb->text()));
    rgBreite = std::max(rgBreite, 0);
    const int rgTop = unterCbs + 20;
    Rg1Sapi->setGeometry(10, rgTop, rgBreite + GetTextWidthWithSpace(Rg1Sapi->font(), QStringLiteral("MMMM")),
                         5 * Cb1ModusUeberschreiben->height());
    const int lv2Left = Rechts(Rg1Sapi) + 20;
    int leTop = Unten(Rg1Sapi) + 10;
    // Half the dialog is enough beside the group, so one very long voice name does not push the
    // list below.
    if (cw - 10 - lv2Left >= std::min(ListenBreite(Lv2Stimmen), cw / 2)) {
        Lv2Stimmen->setGeometry(lv2Left, rgTop, cw - 10 - lv2Left, Rg1Sapi->height());
    } else {
        // Likewise the voices: below the radio group, across the whole dialog.
        Lv2Stimmen->setGeometry(10, leTop, cw - 20, Rg1Sapi->height());
        leTop = Unten(Lv2Stimmen) + 10;
    }

    const int leHoehe = GetControlHeight(Le1Volume->font(), Le1Volume);
    const int leBreite = 3 * leHoehe;
    const int udBreite = std::max(17, leHoehe / 2);
    const int lb1 = Breite(Le1VolumeLabel, Le1VolumeLabel->text());
    const int lb2 = Breite(Le2RateLabel, Le2RateLabel->text());
    // The space left over is split into three gaps. With cw 950, labels of 150 and 200, edits of
    // 90 and arrows of 17, 376 remain and g is 125.
    const int g = (cw - lb1 - lb2 - 2 * (LabelAbstand + leBreite + udBreite)) / 3;
    if (g >= 0) {
        Le1Volume->setGeometry(g + lb1 + LabelAbstand, leTop, leBreite, leHoehe);
        Le2Rate->setGeometry(lb2 + g + Rechts(Le1Volume) + udBreite + LabelAbstand, leTop, leBreite, leHoehe);
    } else {
        // Too wide for one row at a large font: rate goes below volume instead of over it.
        const int lb = std::max(lb1, lb2);
        Le1Volume->setGeometry(10 + lb + LabelAbstand, leTop, leBreite, leHoehe);
        Le2Rate->setGeometry(Le1Volume->x(), Unten(Le1Volume) + 10, leBreite, leHoehe);
    }
    const std::tuple<QLineEdit *, QLabel *, TUpDown *, int> edits[] = {{Le1Volume, Le1VolumeLabel, Ud1Volume, lb1},
                                                                       {Le2Rate, Le2RateLabel, Ud2Rate, lb2}};
    // Label and arrows are placed from their edit, so both arrangements above share this code; the
    // label is centred on the edit's height.
    for (const auto &[le, label, ud, lb] : edits) {
        const int lh = GetControlHeight(label->font(), label);
        label->setGeometry(le->x() - LabelAbstand - lb, le->y() + (le->height() - lh) / 2, lb, lh);
        ud->setGeometry(Rechts(le), le->y(), udBreite, le->height());
    }

    // The rate edit may sit beside or below the volume edit, so the lower edge of the two counts.
    const int btnTop = std::max(Unten(Le1Volume), Unten(Le2Rate)) + 20;
    const int bw = Btn1Reset->width();
    // Four equal gaps: with cw 950 and buttons of 120, each is 147.
    const int left = (cw - 3 * bw) / 4;
    Btn1Reset->move(left, btnTop);
    Btn2OK->move(2 * left + bw, btnTop);
    Btn3Abbrechen->move(Rechts(Btn2OK) + left, btnTop);
    // The height is known only now that the buttons have their place.
    Einpassen(this, QSize(cw, Unten(Btn1Reset) + 10));
    FensterEinrichten(this, owner);
}
