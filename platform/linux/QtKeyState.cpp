/*
 * Watches key events on their way through the application and remembers whether Escape is held,
 * without consuming any.
 */
#include "QtKeyState.h"

#include <QCoreApplication>
#include <QKeyEvent>

TQtKeyState::TQtKeyState(QObject *parent) : QObject(parent)
{
    // Needs the application object to exist already; otherwise no filter is installed and Escape
    // is reported as up.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool TQtKeyState::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Auto-repeat is skipped because it can send releases while the key is still held.
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
            FEscapeDownS = event->type() == QEvent::KeyPress;
        break;
    }
    case QEvent::ApplicationDeactivate:
        FEscapeDownS = false; // the release goes to another program
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
