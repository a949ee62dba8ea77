/*
 * Applies the learner's font and colours to a dialog, builds message boxes in the same style, and
 * computes sizes and positions. StilZuweisen walks through the dialog's widgets, and NeueMeldung
 * uses it for message boxes, which Meldung then runs. For placement, Einpassen fixes the dialog's
 * size, with a scroll area where the screen is too small, and FensterEinrichten centres the
 * result. Fonts should be set before sizes are measured, and the size before centring.
 */
#include "KwDialogBasis.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>

#include "KwFontMetrics.h"
#include "KwStil.h"

namespace {

// Without auto-fill a plain widget would not paint its palette background. A style set on a widget
// is not passed on to its children, so each one receives it here; the check avoids setting the
// same style again.
void Faerben(QWidget *w, const QPalette &pal)
{
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    if (w->style() != KwStil())
        w->setStyle(KwStil());
}

} // namespace

// The search is recursive. Child windows such as menus are skipped themselves, but widgets inside
// them are still visited.
void StilZuweisen(QWidget *dialog, const TAnzeigeStil &stil)
{
    // The whole window, not only its controls, shows the learner's colours: a light form around
    // dark fields would glare. Buttons take the colours too, framed in the text colour.
    const QPalette pal = KwPalette(stil.FontColor, stil.Background);
    Faerben(dialog, pal);
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (w->isWindow())
            continue;
        Faerben(w, pal);
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            // Starts from the button's own font so that attributes not copied below are kept.
            QFont f = b->font();
            f.setFamily(stil.Font.family());
            // A font sized in pixels reports a point size of -1; the button then keeps its own
            // size.
            f.setPointSizeF(stil.Font.pointSizeF() > 0 ? stil.Font.pointSizeF() : f.pointSizeF());
            f.setBold(stil.Font.bold());
            f.setItalic(stil.Font.italic());
            f.setUnderline(stil.Font.underline());
            f.setStrikeOut(stil.Font.strikeOut());
            b->setFont(f);
        } else if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QLabel *>(w) ||
                   qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QComboBox *>(w) ||
                   qobject_cast<QGroupBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            w->setFont(stil.Font);
        }
    }
}

// Blocks until the box is closed, then frees it.
QMessageBox::StandardButton Meldung(QWidget *owner, QMessageBox::Icon icon, const QString &titel, const QString &text,
                                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton standard,
                                    const TAnzeigeStil &stil)
{
    const std::unique_ptr<QMessageBox> box = NeueMeldung(owner, icon, titel, text, buttons, standard, stil);
    return QMessageBox::StandardButton(box->exec());
}

// The box has a parent and is also held by the returned pointer. The pointer must release it
// before the owner is destroyed, or it would be deleted twice.
std::unique_ptr<QMessageBox> NeueMeldung(QWidget *owner, QMessageBox::Icon icon, const QString &titel,
                                         const QString &text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton standard, const TAnzeigeStil &stil)
{
    auto box = std::make_unique<QMessageBox>(icon, titel, text, buttons, owner);
    if (standard != QMessageBox::NoButton)
        box->setDefaultButton(standard);
    // StilZuweisen sets fonts only on child widgets, so the box itself needs its font here.
    box->setFont(stil.Font);
    StilZuweisen(box.get(), stil);
    return box;
}

// Each button is measured with all captions in its own font, so buttons sharing a font end up
// equally wide. A text height of 20 gives a button 32 high; an unknown height gives 24.
void SchalterGroessen(const QList<QPushButton *> &buttons)
{
    QStringList captions;
    for (QPushButton *b : buttons)
        captions << b->text().remove(u'&');
    for (QPushButton *b : buttons) {
        int h = GetFontHeight(b->font());
        if (h <= 0)
            h = 12;
        int w = 0;
        for (const QString &c : captions)
            w = std::max(w, GetTextWidth(b->font(), c + QStringLiteral("MM ")));
        b->setFixedSize(w, h + 12);
    }
}

QSize Bildschirmraum(const QWidget *w)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // An empty size means the room is unknown, and Einpassen then treats any content as fitting.
    if (!s)
        return {};
    // The window manager's title bar and borders are not known before the window is shown.
    return s->availableGeometry().size() - QSize(16, 48);
}

// Can be called again when the content size changes. A scroll area made by an earlier call is
// found by its object name and kept, even if the content would now fit without it.
void Einpassen(QWidget *dialog, const QSize &inhalt)
{
    const QSize raum = Bildschirmraum(dialog);
    auto *rolle = dialog->findChild<QScrollArea *>(QStringLiteral("Rollflaeche"), Qt::FindDirectChildrenOnly);
    const bool passtS = raum.isEmpty() || (inhalt.width() <= raum.width() && inhalt.height() <= raum.height());
    if (passtS && !rolle) {
        dialog->setFixedSize(inhalt);
        return;
    }
    if (!rolle) {
        rolle = new QScrollArea(dialog);
        rolle->setObjectName(QStringLiteral("Rollflaeche"));
        rolle->setFrameShape(QFrame::NoFrame);
        rolle->setWidgetResizable(false);
        rolle->setFocusPolicy(Qt::NoFocus); // Tab goes from control to control, never to the scroll area
        // Created inside the dialog first, so the controls stay in its focus order when they move.
        auto *innen = new QWidget(rolle);
        rolle->setWidget(innen);
        for (QObject *o : dialog->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w == rolle || w->isWindow())
                continue;
            // setParent hides a widget and moves it to the new parent's origin, so geometry and
            // visibility are saved first and restored afterwards.
            const QRect g = w->geometry();
            const bool sichtbarS = !w->isHidden();
            w->setParent(innen);
            w->setGeometry(g);
            w->setVisible(sichtbarS);
        }
        rolle->show();
    }
    // The scroll area does not resize its inner widget, so its size must be set by hand.
    rolle->widget()->resize(inhalt);
    // Room for the scroll bar that takes the other direction's place.
    const int leiste = rolle->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rolle);
    // Content of 800 x 1200 in a room of 1904 x 992 with a 16 pixel bar becomes 816 x 1200, then
    // 816 x 992 after the limit. Without the extra width the vertical bar would cover content and
    // force a horizontal one.
    QSize aussen = inhalt;
    if (!passtS) {
        if (inhalt.height() > raum.height())
            aussen.rwidth() += leiste;
        if (inhalt.width() > raum.width())
            aussen.rheight() += leiste;
        aussen = aussen.boundedTo(raum);
    }
    dialog->setFixedSize(aussen);
    rolle->setGeometry(0, 0, aussen.width(), aussen.height());
}

void FensterEinrichten(QWidget *dialog, const QWidget *reference)
{
    if (!reference)
        return;
    const QRect r = reference->frameGeometry();
    dialog->move(r.left() + (r.width() - dialog->width()) / 2, r.top() + (r.height() - dialog->height()) / 2);
}

// Dividing as double first keeps the fraction and avoids integer overflow in the product. The cast
// cuts toward zero: 33 percent of 250 is 82.5 and gives 82.
int Prozent(int value, int percent)
{
    return int(double(value) / 100.0 * percent);
}
