/*
 * Draws controls on top of Qt's Fusion style so that shape as well as colour tells their state,
 * with strokes and columns that grow with the font. Qt calls TKwStil for sizes and for painting;
 * it handles chosen elements with the helpers here and leaves the rest to Fusion. Sizing and
 * painting share MenuSpalten, Strichbreite and subControlRect, so a change in one must fit the
 * other. KwPalette supplies the colours: one text and background pair plus a dimmed text colour,
 * which MenuesZuweisen also gives to a window's menus.
 */
#include "KwStil.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <cmath>

namespace {

// The widget's own font comes first, then the option's; 16 is the fallback when Qt passes neither.
int Zeilenhoehe(const QStyleOption *option, const QWidget *widget)
{
    if (widget)
        return widget->fontMetrics().height();
    if (option)
        return option->fontMetrics.height();
    return 16;
}

bool Aktiv(const QStyleOption *option)
{
    return option->state & QStyle::State_Enabled;
}

// Chooses between the Active and Disabled groups alone, so controls look the same when their
// window loses the focus.
QColor Farbe(const QStyleOption *option, QPalette::ColorRole role)
{
    return option->palette.color(Aktiv(option) ? QPalette::Active : QPalette::Disabled, role);
}

// A twelfth of the size but at least 2 pixels: 24 gives 2, 36 gives 3.
int Strichbreite(int groesse)
{
    return std::max(2, groesse / 12);
}

// Solid while enabled, dashed while disabled.
QPen Linie(const QStyleOption *option, QPalette::ColorRole role, int breite)
{
    QPen pen(Farbe(option, role), breite);
    pen.setJoinStyle(Qt::MiterJoin);
    // Dash lengths count in pen widths: at width 2 a dash has 4 pixels and a gap 3. Qt's default
    // square cap would lengthen each dash by a pen width and leave a gap of 1.
    pen.setCapStyle(Qt::FlatCap);
    if (!Aktiv(option))
        pen.setDashPattern({2.0, 1.5});
    return pen;
}

// Leaves its pen and an empty brush set on the painter; callers that go on drawing set their own
// or restore.
void Rahmen(QPainter *p, const QRect &r, const QPen &pen)
{
    const int b = int(pen.widthF());
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // A pen paints half its width on each side of the path. Moving the path in by b / 2 keeps the
    // whole line inside r: with b = 2 and a width of 10 the path runs from 1 to 9 and the ink from
    // 0 to 10.
    p->drawRect(QRectF(r).adjusted(b / 2.0, b / 2.0, -b / 2.0, -b / 2.0));
}

// The largest square centred in r: 20 x 16 gives 16 x 16, moved right by 2.
QRect Quadrat(const QRect &r)
{
    const int s = std::min(r.width(), r.height());
    return QRect(r.x() + (r.width() - s) / 2, r.y() + (r.height() - s) / 2, s, s);
}

// The triangle's base is 0.6 of the square's side and its height half the base: a square of 20
// gives 12 by 6. Values other than up, down and left draw the arrow to the right.
void Pfeil(QPainter *p, const QStyleOption *option, QStyle::PrimitiveElement richtung)
{
    const QRect q = Quadrat(option->rect);
    const double s = q.width() * 0.6, cx = q.center().x() + 0.5, cy = q.center().y() + 0.5, h = s / 2;
    QPolygonF dreieck;
    switch (richtung) {
    case QStyle::PE_IndicatorArrowUp:
        dreieck << QPointF(cx - h, cy + h / 2) << QPointF(cx + h, cy + h / 2) << QPointF(cx, cy - h / 2);
        break;
    case QStyle::PE_IndicatorArrowDown:
        dreieck << QPointF(cx - h, cy - h / 2) << QPointF(cx + h, cy - h / 2) << QPointF(cx, cy + h / 2);
        break;
    case QStyle::PE_IndicatorArrowLeft:
        dreieck << QPointF(cx + h / 2, cy - h) << QPointF(cx + h / 2, cy + h) << QPointF(cx - h / 2, cy);
        break;
    default:
        dreieck << QPointF(cx - h / 2, cy - h) << QPointF(cx - h / 2, cy + h) << QPointF(cx + h / 2, cy);
        break;
    }
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QColor c = Farbe(option, QPalette::ButtonText);
    if (Aktiv(option)) {
        p->setPen(Qt::NoPen);
        p->setBrush(c);
    } else {
        // Hollow: a disabled arrow differs in shape, not only in colour.
        p->setPen(QPen(c, std::max(1.5, s / 10)));
        p->setBrush(Qt::NoBrush);
    }
    p->drawPolygon(dreieck);
    p->restore();
}

// Draws a check box, or a radio button when rund is set, into the centred square of the option's
// rectangle. The menu entries use it too, with an option of their own.
void Anzeiger(QPainter *p, const QStyleOption *option, bool rund)
{
    const QRect q = Quadrat(option->rect);
    // The side is doubled because the indicator is smaller than a text line: a side of 18 gives a
    // stroke of 3, where 18 alone would give 2.
    const int b = Strichbreite(q.width() * 2);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, rund);
    p->fillRect(q, Farbe(option, QPalette::Base));
    const QPen pen = Linie(option, QPalette::Text, b);
    if (rund) {
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(QRectF(q).adjusted(b / 2.0, b / 2.0, -b / 2.0, -b / 2.0));
        if (option->state & QStyle::State_On) {
            p->setPen(Qt::NoPen);
            p->setBrush(Farbe(option, QPalette::Text));
            // A quarter of the side is left free all round, so the dot has half the diameter of
            // the square.
            const double rand = q.width() / 4.0;
            p->drawEllipse(QRectF(q).adjusted(rand, rand, -rand, -rand));
        }
    } else {
        Rahmen(p, q, pen);
        const double s = q.width();
        if (option->state & QStyle::State_On) {
            // The square frame above was drawn without antialiasing to keep its edges sharp; the
            // slanting tick needs it.
            p->setRenderHint(QPainter::Antialiasing);
            QPen haken(Farbe(option, QPalette::Text), std::max(2.0, s / 7));
            haken.setCapStyle(Qt::SquareCap);
            p->setPen(haken);
            // The tick's points are fractions of the side and so scale with it: at 20 they are
            // (4.4, 10.4), (8.4, 14.4) and (15.6, 5.6).
            const QPointF o = q.topLeft();
            p->drawPolyline(QPolygonF{o + QPointF(0.22 * s, 0.52 * s), o + QPointF(0.42 * s, 0.72 * s),
                                      o + QPointF(0.78 * s, 0.28 * s)});
        } else if (option->state & QStyle::State_NoChange) {
            // The partly checked state is a filled square of half the side, which cannot be taken
            // for a tick.
            p->fillRect(QRectF(q).adjusted(s / 4, s / 4, -s / 4, -s / 4), Farbe(option, QPalette::Text));
        }
    }
    p->restore();
}

// A palette in which text and background change places, for what is drawn on a selected entry.
QPalette Vertauscht(const QPalette &p)
{
    QPalette v = p;
    for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor hinten = p.color(gruppe, QPalette::Highlight), vorn = p.color(gruppe, QPalette::HighlightedText);
        // Three roles on each side, because the drawing code asks for different ones: Window
        // behind an entry, Base in its indicator, Text or WindowText for the caption. Highlight
        // and HighlightedText themselves stay as they were.
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            v.setColor(gruppe, role, hinten);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            v.setColor(gruppe, role, vorn);
    }
    return v;
}

// The columns of a menu entry: check indicator, text, shortcut, submenu arrow.
struct TMenuSpalten
{
    int Rand;     // left and right of the entry, between text and shortcut; half of it above and below
    int Anzeiger; // the check column with its gap, 0 in a menu without checkable entries
    int Pfeil;    // the submenu arrow's column
};

// All widths come from the font height. At 24 the margin is 8, the check column 18 + 8 = 26 and
// the arrow column 16; at 12 the lower limits 6 and 12 apply. Both MenueintragZeichnen and
// Menueintragsgroesse take their columns from here.
TMenuSpalten MenuSpalten(const QStyleOptionMenuItem *m)
{
    const int h = m->fontMetrics.height();
    const int rand = std::max(6, h / 3);
    return {rand, m->menuHasCheckableItems ? h * 3 / 4 + rand : 0, std::max(12, h * 2 / 3)};
}

// What the menu keeps free on the right of every entry for the shortcuts (it adds that to the
// widest entry itself). Also the shortcuts of a context menu, which may hide them: too wide is safe.
int Kurztastenbreite(const QWidget *menu)
{
    int breite = 0;
    if (!menu)
        return breite;
    const QFontMetrics fm = menu->fontMetrics();
    for (const QAction *a : menu->actions()) {
        const QString text = a->text();
        const qsizetype tab = text.indexOf(u'\t');
        // A shortcut written after a tab in the text takes precedence over the action's own.
        if (tab >= 0)
            breite = std::max(breite, fm.horizontalAdvance(text.mid(tab + 1)));
        else if (!a->shortcut().isEmpty())
            breite = std::max(breite, fm.horizontalAdvance(a->shortcut().toString(QKeySequence::NativeText)));
    }
    return breite;
}

int MnemonicFlag(const QStyle *stil, const QStyleOption *option, const QWidget *widget)
{
    // Both flags remove the '&' from the text; they differ in whether the letter after it is
    // underlined.
    return stil->styleHint(QStyle::SH_UnderlineShortcut, option, widget) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
}

// Paints one entry from back to front: background, frame if disabled, check indicator, text,
// shortcut, submenu arrow. The room it divides up is the one Menueintragsgroesse asked for, so the
// two must add up the same columns.
void MenueintragZeichnen(const QStyle *stil, const QStyleOptionMenuItem *m, QPainter *p, const QWidget *widget)
{
    const int h = m->fontMetrics.height();
    const TMenuSpalten sp = MenuSpalten(m);
    p->save();
    if (m->menuItemType == QStyleOptionMenuItem::Separator) {
        p->fillRect(m->rect, Farbe(m, QPalette::Window));
        const int b = Strichbreite(h);
        // The line is centred in the entry's height and stops one margin short of both sides.
        p->fillRect(QRect(m->rect.left() + sp.Rand, m->rect.center().y() - b / 2, m->rect.width() - 2 * sp.Rand, b),
                    Farbe(m, QPalette::WindowText));
        p->restore();
        return;
    }
    // The entry under the keyboard shows the pair swapped, as a selected row does.
    QStyleOptionMenuItem o(*m);
    if (m->state & QStyle::State_Selected)
        o.palette = Vertauscht(m->palette);
    // Taken from the copy, after the swap; the original option would give the unselected colour.
    const QColor schrift = Farbe(&o, QPalette::Text);
    p->fillRect(o.rect, Farbe(&o, QPalette::Window));
    // The frame lies one pixel inside the entry, so the frames of two disabled neighbours do not
    // touch.
    if (!Aktiv(&o))
        Rahmen(p, o.rect.adjusted(1, 1, -1, -1), Linie(&o, QPalette::Text, Strichbreite(h)));
    const QRect innen = o.rect.adjusted(sp.Rand, sp.Rand / 2, -sp.Rand, -sp.Rand / 2);
    if (o.menuHasCheckableItems && o.checkType != QStyleOptionMenuItem::NotCheckable) {
        // Copies the base part of the entry's option, including the palette that may have been
        // swapped, so the indicator matches the selected row.
        QStyleOption a(o);
        const int s = h * 3 / 4;
        a.rect = QRect(innen.left(), innen.top() + (h - s) / 2, s, s);
        // Reduced to enabled plus on or off, the states that matter to Anzeiger here. An exclusive
        // entry gets the round form.
        a.state = (o.state & QStyle::State_Enabled) | (o.checked ? QStyle::State_On : QStyle::State_Off);
        Anzeiger(p, &a, o.checkType == QStyleOptionMenuItem::Exclusive);
    }
    const QStringList teile = o.text.split(u'\t');
    // The menu reserves the shortcut width for all entries, but an entry without a tab in its text
    // may use that room itself.
    const int kurz = teile.size() > 1 ? o.reservedShortcutWidth : 0;
    // Example with font height 24, a check column, a shortcut width of 50 and an entry 300 wide
    // from x = 0: innen runs from 8 to 291, the text from 34 to 217, the shortcut from 226 to 275
    // and the arrow column from 276 to 291.
    const QRect textRaum = innen.adjusted(sp.Anzeiger, 0, -sp.Pfeil - (kurz > 0 ? kurz + sp.Rand : 0), 0);
    const int mnemonic = MnemonicFlag(stil, &o, widget);
    p->setPen(schrift);
    p->setFont(o.font);
    p->drawText(textRaum, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | mnemonic, teile.first());
    // One line high at the top, so the shortcut stands beside the first line when the text wraps.
    if (kurz > 0)
        p->drawText(QRect(textRaum.right() + 1 + sp.Rand, innen.top(), kurz, h), Qt::AlignRight | Qt::AlignTop,
                    teile.at(1));
    if (o.menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOption pfeil(o);
        // The arrow's rectangle ends with innen and is one text line high, level with the first
        // line of the text.
        pfeil.rect = QRect(innen.right() + 1 - sp.Pfeil, innen.top(), sp.Pfeil, h);
        Pfeil(p, &pfeil, QStyle::PE_IndicatorArrowRight);
    }
    p->restore();
}

// Gives the size of an entry without the shortcut's width, which the menu adds. The text's width
// is cut to what the screen allows, and the height then follows from the wrapped text.
QSize Menueintragsgroesse(const QStyleOptionMenuItem *m, const QSize &text, const QWidget *widget)
{
    const int h = m->fontMetrics.height();
    const TMenuSpalten sp = MenuSpalten(m);
    if (m->menuItemType == QStyleOptionMenuItem::Separator)
        return {2 * sp.Rand, std::max(Strichbreite(h) * 3, sp.Rand)};
    const QStringList teile = m->text.split(u'\t');
    // Everything beside the text: at font height 24, in a menu with checkable entries and for a
    // text with a shortcut, 16 + 26 + 16 + 8 = 66.
    const int rahmen = 2 * sp.Rand + sp.Anzeiger + sp.Pfeil + (teile.size() > 1 ? sp.Rand : 0);
    int textBreite = text.width();
    int hoehe = h;
    if (widget && widget->screen()) {
        // Wider than the screen the entry's text wraps; the menu adds the shortcut column itself.
        const QStyle *stil = widget->style();
        const int menuRand = 2 * (stil->pixelMetric(QStyle::PM_MenuPanelWidth, m, widget) +
                                  stil->pixelMetric(QStyle::PM_MenuHMargin, m, widget));
        // With 800 pixels of screen, 4 of menu border, 50 for shortcuts, a rahmen of 66 and a
        // margin of 8, the text may take 800 - 4 - 50 - 66 - 16 = 664. A result of 0 or less
        // leaves the width as it was.
        const int erlaubt =
            widget->screen()->availableGeometry().width() - menuRand - Kurztastenbreite(widget) - rahmen - 2 * sp.Rand;
        if (textBreite > erlaubt && erlaubt > 0) {
            textBreite = erlaubt;
            hoehe = m->fontMetrics
                        .boundingRect(QRect(0, 0, erlaubt, 100000),
                                      Qt::AlignLeft | Qt::TextWordWrap | Qt::TextShowMnemonic, teile.first())
                        .height();
        }
    }
    // 2 * (Rand / 2) and not Rand: the drawing takes the halved margin off above and below, which
    // for a margin of 9 makes 8.
    return {textBreite + rahmen, std::max(hoehe, text.height()) + 2 * (sp.Rand / 2)};
}

// Relative luminance as WCAG defines it, 0 for black and 1 for white: each channel is made linear
// first, then weighted by how bright the eye sees it.
double Leuchtdichte(const QColor &c)
{
    const auto kanal = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(c.red()) + 0.7152 * kanal(c.green()) + 0.0722 * kanal(c.blue());
}

// Mixes each channel in a straight line: anteilB 0 gives a, 1 gives b, and 0.25 between 0 and 200
// gives 50. The result is opaque, as alpha is not carried over.
QColor Mischung(const QColor &a, const QColor &b, double anteilB)
{
    const auto m = [anteilB](int x, int y) { return int(std::lround(x + (y - x) * anteilB)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

} // namespace

// QProxyStyle takes ownership of the Fusion style it is given.
TKwStil::TKwStil() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// Fusion's value is the lower limit and the font can only raise it: at height 40 an indicator has
// at least 30 pixels, its label spacing 10 and a scroll bar 20.
int TKwStil::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    const int basis = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return std::max(basis, Zeilenhoehe(option, widget) * 3 / 4);
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return std::max(basis, Zeilenhoehe(option, widget) / 4);
    case PM_DefaultFrameWidth:
        return std::max(basis, 2);
    case PM_ScrollBarExtent:
        return std::max(basis, Zeilenhoehe(option, widget) / 2);
    // PE_FrameMenu draws its line in this width, so the frame fills exactly the border the menu
    // keeps free.
    case PM_MenuPanelWidth:
        return std::max(basis, 2);
    default:
        return basis;
    }
}

// A case that returns replaces Fusion's drawing completely; elements not listed go to Fusion
// through the default branch.
void TKwStil::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
        Anzeiger(painter, option, false);
        return;
    case PE_IndicatorRadioButton:
        Anzeiger(painter, option, true);
        return;
    case PE_IndicatorArrowUp:
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
        Pfeil(painter, option, element);
        return;
    case PE_PanelButtonCommand:
    case PE_PanelButtonBevel:
    case PE_PanelButtonTool: {
        // A flat tool button at rest draws no panel; it appears under the mouse, while pressed or
        // when switched on.
        if (element == PE_PanelButtonTool && (option->state & State_AutoRaise) &&
            !(option->state & (State_MouseOver | State_Sunken | State_On)))
            return;
        const int h = Zeilenhoehe(option, widget);
        int b = Strichbreite(h);
        if (const auto *btn = qstyleoption_cast<const QStyleOptionButton *>(option))
            if (btn->features & QStyleOptionButton::DefaultButton)
                ++b; // the button Enter presses has the heavier frame
        painter->fillRect(option->rect, Farbe(option, QPalette::Button));
        Rahmen(painter, option->rect, Linie(option, QPalette::ButtonText, b));
        // Pressed or switched on shows as a second, thin frame. Starting at b + 1 it leaves one
        // pixel free between the two.
        if (option->state & (State_Sunken | State_On))
            Rahmen(painter, option->rect.adjusted(b + 1, b + 1, -b - 1, -b - 1),
                   Linie(option, QPalette::ButtonText, 1));
        return;
    }
    // Draws nothing, since the button panel above already marks the default button by its heavier
    // frame.
    case PE_FrameDefaultButton:
        return;
    case PE_PanelMenu:
    case PE_PanelMenuBar:
        painter->fillRect(option->rect, Farbe(option, QPalette::Window));
        return;
    case PE_FrameMenu:
        Rahmen(painter, option->rect,
               QPen(Farbe(option, QPalette::WindowText), proxy()->pixelMetric(PM_MenuPanelWidth, option, widget)));
        return;
    case PE_FrameFocusRect: {
        // Dotted in the colour of the text it surrounds (inverted on a selected row).
        const auto *f = qstyleoption_cast<const QStyleOptionFocusRect *>(option);
        const bool invertiert =
            (option->state & State_Selected) || (f && f->backgroundColor == option->palette.color(QPalette::Highlight));
        QPen pen(Farbe(option, invertiert ? QPalette::HighlightedText : QPalette::WindowText), 1, Qt::DotLine);
        Rahmen(painter, option->rect, pen);
        return;
    }
    case PE_PanelLineEdit: {
        const auto *f = qstyleoption_cast<const QStyleOptionFrame *>(option);
        painter->fillRect(option->rect, Farbe(option, QPalette::Base));
        // Qt gives a line edit without a frame the line width 0; it gets its background alone.
        if (f && f->lineWidth > 0)
            proxy()->drawPrimitive(PE_FrameLineEdit, option, painter, widget);
        return;
    }
    case PE_Frame:
    case PE_FrameLineEdit:
    case PE_FrameGroupBox:
    case PE_FrameWindow: {
        const auto *f = qstyleoption_cast<const QStyleOptionFrame *>(option);
        const int b = std::max(1, f ? std::min(f->lineWidth, 2) : 1);
        Rahmen(painter, option->rect, Linie(option, QPalette::WindowText, std::max(b, 2)));
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

// Cases that return are drawn completely here. Those that break, such as an option of an
// unexpected type, end in Fusion's drawing below.
void TKwStil::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                          const QWidget *widget) const
{
    switch (element) {
    case CE_HeaderSection: {
        painter->save();
        painter->fillRect(option->rect, Farbe(option, QPalette::Button));
        painter->setPen(Linie(option, QPalette::ButtonText, 1));
        // Just the bottom and right edges, so that neighbouring sections have one line between
        // them and not two.
        painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
        painter->drawLine(option->rect.topRight(), option->rect.bottomRight());
        painter->restore();
        return;
    }
    case CE_HeaderEmptyArea:
        painter->fillRect(option->rect, Farbe(option, QPalette::Button));
        return;
    case CE_MenuItem:
        if (const auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            MenueintragZeichnen(proxy(), m, painter, widget);
            return;
        }
        break;
    case CE_MenuBarItem:
        if (const auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            QStyleOptionMenuItem o(*m);
            // A disabled entry in the bar keeps its colours even when selected, unlike one in a
            // menu.
            if ((m->state & (State_Selected | State_Sunken)) && Aktiv(m))
                o.palette = Vertauscht(m->palette);
            painter->save();
            painter->fillRect(o.rect, Farbe(&o, QPalette::Window));
            if (!Aktiv(&o))
                Rahmen(painter, o.rect.adjusted(1, 1, -1, -1),
                       Linie(&o, QPalette::WindowText, Strichbreite(o.fontMetrics.height())));
            painter->setPen(Farbe(&o, QPalette::WindowText));
            painter->drawText(o.rect, Qt::AlignCenter | Qt::TextSingleLine | MnemonicFlag(proxy(), &o, widget), o.text);
            painter->restore();
            return;
        }
        break;
    case CE_MenuBarEmptyArea:
    case CE_MenuEmptyArea:
        painter->fillRect(option->rect, Farbe(option, QPalette::Window));
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// A combo box is drawn completely here, apart from its text. Other controls are left to Fusion,
// and a disabled tool button then gets a frame on top.
void TKwStil::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (control == CC_ComboBox) {
        const int h = Zeilenhoehe(option, widget);
        painter->save();
        painter->fillRect(option->rect, Farbe(option, QPalette::Button));
        Rahmen(painter, option->rect, Linie(option, QPalette::ButtonText, Strichbreite(h)));
        QStyleOption pfeil(*option);
        // Uses the rectangle that Qt also gets when it asks for the arrow, so picture and
        // clickable area agree.
        pfeil.rect = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
        Pfeil(painter, &pfeil, PE_IndicatorArrowDown);
        if (option->state & State_HasFocus) {
            // Two pixels further in than the frame is thick, so the dotted focus line stays clear
            // of it.
            const int b = Strichbreite(h) + 2;
            QPen punkte(Farbe(option, QPalette::ButtonText), 1, Qt::DotLine);
            Rahmen(painter, option->rect.adjusted(b, b, -b, -b), punkte);
        }
        painter->restore();
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ToolButton && !Aktiv(option)) {
        // A flat tool button draws no frame of its own: the broken one tells its state, not the icon alone.
        painter->save();
        Rahmen(painter, option->rect, Linie(option, QPalette::ButtonText, Strichbreite(Zeilenhoehe(option, widget))));
        painter->restore();
    }
}

QRect TKwStil::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                              const QWidget *widget) const
{
    if (control == CC_GroupBox && sub == SC_GroupBoxLabel) {
        // Room for the glyphs' overhang at both ends of the title, which the text width leaves out.
        const int k = Zeilenhoehe(option, widget) / 8 + 2;
        return QProxyStyle::subControlRect(control, option, sub, widget).adjusted(0, 0, 2 * k, 0);
    }
    if (control == CC_ComboBox && (sub == SC_ComboBoxArrow || sub == SC_ComboBoxEditField)) {
        const QRect r = option->rect;
        const int b = Strichbreite(Zeilenhoehe(option, widget));
        // The arrow field is as wide as the space inside the frame is high, but at least 20. For a
        // box of 200 x 40 with b = 2 it is 36 wide, from 162 to 197, and the edit field runs from
        // 6 to 159.
        const int pfeil = std::max(20, r.height() - 2 * b);
        if (sub == SC_ComboBoxArrow)
            return QRect(r.right() - b - pfeil + 1, r.top() + b, pfeil, r.height() - 2 * b);
        return r.adjusted(b + 4, b, -b - pfeil - 2, -b);
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

QSize TKwStil::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                const QWidget *widget) const
{
    if (type == CT_MenuItem)
        if (const auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(option))
            return Menueintragsgroesse(m, size, widget);
    QSize groesse = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_ComboBox) {
        // The arrow grows with the font (see subControlRect): the text keeps its room beside it.
        const int b = Strichbreite(Zeilenhoehe(option, widget));
        // Adds what subControlRect takes from the edit field: the arrow, the frame on both sides
        // and 4 + 2 pixels of gap, less 20. With a height of 40 and b = 2 that is 36 + 4 + 6 - 20
        // = 26.
        groesse.rwidth() += std::max(20, groesse.height() - 2 * b) + 2 * b + 6 - 20;
    }
    return groesse;
}

// Gives font and colours to the menu bars and menus that exist below fenster at the time of the
// call. Menus created later need another call, and fenster must not be null.
void MenuesZuweisen(QWidget *fenster, const QFont &font, const QColor &text, const QColor &hintergrund)
{
    QFont f = font;
    f.setUnderline(false); // the mnemonic's line must stay distinguishable
    f.setStrikeOut(false);
    const QPalette pal = KwPalette(text, hintergrund);
    QList<QWidget *> menues;
    // findChildren searches the whole tree, so menus owned by other menus or nested widgets are
    // found as well.
    for (QMenuBar *b : fenster->findChildren<QMenuBar *>())
        menues << b;
    for (QMenu *m : fenster->findChildren<QMenu *>())
        menues << m;
    for (QWidget *w : menues) {
        w->setFont(f);
        w->setPalette(pal);
    }
}

QStyle *KwStil()
{
    // The application owns the style and deletes it at its end. QPointer then turns null, so a
    // later call creates a new style and does not return a dangling pointer.
    static QPointer<TKwStil> stil;
    if (!stil) {
        stil = new TKwStil;
        stil->setParent(qApp);
    }
    return stil;
}

// Contrast ratio from 1 for equal colours to 21 for black on white (1.05 / 0.05); the order of the
// two colours does not matter.
double Kontrast(const QColor &a, const QColor &b)
{
    const double la = Leuchtdichte(a), lb = Leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Finds the text colour for disabled controls by mixing in as much background as the wanted
// contrast permits.
QColor GedimmteFarbe(const QColor &text, const QColor &hintergrund)
{
    const double paar = Kontrast(text, hintergrund);
    // Half the pair's contrast, but not under 4.5 and not above what the pair itself has: 21 aims
    // at 10.5, 6 at 4.5, and 3 stays 3, which leaves practically no dimming.
    const double ziel = std::min(paar, std::max(4.5, paar / 2));
    // The contrast falls steadily from the text colour to the background: halve the step.
    double an = 0.0, aus = 1.0;
    // an holds the strongest mix found so far that still reaches the target. It starts at 0, the
    // text colour itself, which does reach it, so returning an and not aus keeps the result from
    // falling below. Twenty halvings are far finer than a colour step.
    for (int i = 0; i < 20; ++i) {
        const double mitte = (an + aus) / 2;
        if (Kontrast(Mischung(text, hintergrund, mitte), hintergrund) >= ziel)
            an = mitte;
        else
            aus = mitte;
    }
    return Mischung(text, hintergrund, an);
}

// Spreads the two colours over the palette roles, so that no third hue from the system's palette
// comes in through the roles set here.
QPalette KwPalette(const QColor &text, const QColor &hintergrund)
{
    QPalette p;
    const QColor gedimmt = GedimmteFarbe(text, hintergrund);
    for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Disabled controls get the dimmed colour in every text and line role, their selection
        // background included.
        const QColor schrift = gruppe == QPalette::Disabled ? gedimmt : text;
        // HighlightedText takes the background colour and Highlight below the text colour, so a
        // selection is the pair swapped; Vertauscht builds on this.
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
                          QPalette::ToolTipBase, QPalette::Light, QPalette::Midlight, QPalette::HighlightedText})
            p.setColor(gruppe, role, hintergrund);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
                          QPalette::ToolTipText, QPalette::Highlight, QPalette::Link, QPalette::LinkVisited,
                          QPalette::Mid, QPalette::Dark, QPalette::Shadow})
            p.setColor(gruppe, role, schrift);
        p.setColor(gruppe, QPalette::PlaceholderText, gedimmt);
    }
    return p;
}
