/*
 * Measures text in an optional font and derives control heights from it. Each measurement first
 * asks HaveScreen, so the functions can also be called without a GUI, where they give 0 or a fixed
 * fallback.
 */
#include "KwFontMetrics.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>

namespace {
// The cast gives null both without an application object and for a plain QCoreApplication.
bool HaveScreen()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::primaryScreen();
}
} // namespace

QFont FontOrIconFont(const TOptFont &font)
{
    if (font)
        return *font;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

int GetFontHeight(const TOptFont &font)
{
    if (!HaveScreen())
        return 0;
    return QFontMetrics(FontOrIconFont(font)).height();
}

int GetTextWidth(const TOptFont &font, const QString &text)
{
    if (text.isEmpty() || !HaveScreen())
        return 0;
    return QFontMetrics(FontOrIconFont(font)).horizontalAdvance(text);
}

int GetTextWidthWithSpace(const TOptFont &font, const QString &text)
{
    // The added space makes even an empty text as wide as one space.
    return GetTextWidth(font, text + u' ');
}

int GetControlHeight(const TOptFont &font, const QWidget *control)
{
    int h = GetFontHeight(font);
    // Without a screen the height is 0; 12 stands in, so a line edit still gets 20 and a push
    // button 24.
    if (h <= 0)
        h = 12;
    // QAbstractSpinBox also covers the date and time edits derived from it.
    if (qobject_cast<const QLineEdit *>(control) || qobject_cast<const QAbstractSpinBox *>(control))
        return h + 8;
    if (qobject_cast<const QPushButton *>(control))
        return h + 12;
    if (qobject_cast<const QStatusBar *>(control))
        return h + 6;
    if (qobject_cast<const QGroupBox *>(control) || qobject_cast<const QRadioButton *>(control) ||
        qobject_cast<const QCheckBox *>(control))
        return h + 8;
    return h;
}
