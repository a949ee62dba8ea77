#pragma once
// Drawing for learners with low vision. Check boxes, radio items, arrows and frames grow with the
// control's font and are drawn flat in the control's own text and background colours, so a
// chosen pair of colours is all the eye ever has to tell apart. A disabled control is dimmed and
// drawn with broken lines and hollow arrows: its state shows in the shapes, not only in colour.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>

class TKwStil : public QProxyStyle
{
public:
    TKwStil();

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
};

// The one instance; the application owns it.
QStyle *KwStil();

// Contrast ratio of two colours by their relative luminance, 1 (equal) to 21 (black on white).
double Kontrast(const QColor &a, const QColor &b);

// The text colour of a disabled control: moved towards the background until the contrast is half
// the pair's, but never below 4.5:1 where the pair itself reaches that.
QColor GedimmteFarbe(const QColor &text, const QColor &hintergrund);

// The menu bar of a window and every menu the window owns, pop-up menus included, in this font and
// these colours. Menus are windows of their own: they take neither font nor colours from the window.
// An entry too wide for the screen wraps its text onto further lines.
void MenuesZuweisen(QWidget *fenster, const QFont &font, const QColor &text, const QColor &hintergrund);

// Every role from one text colour and one background; a selection shows the two swapped, so it
// keeps the pair's contrast. Disabled texts take the dimmed colour.
QPalette KwPalette(const QColor &text, const QColor &hintergrund);
