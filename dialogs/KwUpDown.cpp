/*
 * Keeps a number within fixed limits, changed by two arrow buttons or the Up and Down keys, and
 * mirrors it in an associated edit field. Every change goes through SetPosition, which limits the
 * value, updates the text and emits the signals.
 */
#include "KwUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

// min must not exceed max, as std::clamp requires. The start position is limited without emitting
// signals.
TUpDown::TUpDown(int min, int max, int increment, int position, QWidget *parent)
    : QWidget(parent), FMin(min), FMax(max), FIncrement(increment), FPosition(std::clamp(position, min, max))
{
    setFocusPolicy(Qt::StrongFocus);
    FUp = new QToolButton(this);
    FDown = new QToolButton(this);
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {FUp, FDown}) {
        b->setAutoRepeat(true);
        // Keeps the focus on this widget, whose keyPressEvent handles the arrow keys.
        b->setFocusPolicy(Qt::NoFocus);
    }
    FUp->setAccessibleName(QStringLiteral("Höher"));
    FDown->setAccessibleName(QStringLiteral("Niedriger"));
    connect(FUp, &QToolButton::clicked, this, [this] { SetPosition(FPosition + FIncrement); });
    connect(FDown, &QToolButton::clicked, this, [this] { SetPosition(FPosition - FIncrement); });
}

void TUpDown::SetPosition(int value)
{
    value = std::clamp(value, FMin, FMax);
    // Rewriting the text even without a change replaces a differing entry in the field. At maximum
    // 72, a step up asks for 73, is cut to 72 and emits no signal.
    if (value == FPosition) {
        if (FEdit)
            FEdit->setText(QString::number(FPosition));
        return;
    }
    // Emitted before the position is stored, so listeners still see the old value; Changed follows
    // when position and text are both new.
    emit Changing(value);
    FPosition = value;
    if (FEdit)
        FEdit->setText(QString::number(FPosition));
    emit Changed(FPosition);
}

void TUpDown::SetAssociate(QLineEdit *edit)
{
    FEdit = edit;
    if (FEdit)
        FEdit->setText(QString::number(FPosition));
}

void TUpDown::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        SetPosition(FPosition + (event->key() == Qt::Key_Up ? FIncrement : -FIncrement));
        return;
    }
    QWidget::keyPressEvent(event);
}

void TUpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // An odd pixel goes to the lower button: height 25 is split into 12 and 13.
    const int h = height() / 2;
    FUp->setGeometry(0, 0, width(), h);
    FDown->setGeometry(0, h, width(), height() - h);
}
