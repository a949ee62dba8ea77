#include "KwForeground.h"

#include <QApplication>
#include <QWidget>

namespace {

void BringOwned(QObject *owner)
{
    for (QObject *child : owner->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            continue;
        if (w->isWindow()) {
            if (!w->isVisible())
                continue;
            ForceForegroundWidget(w);
        }
        BringOwned(w);
    }
}

} // namespace

void ForceForegroundWidget(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (QApplication::activeWindow() == window)
        return;
    window->raise();
    window->activateWindow();
}

void BringProgramToFront(QWidget *mainWindow)
{
    if (!mainWindow)
        return;
    ForceForegroundWidget(mainWindow);
    BringOwned(mainWindow);
}
