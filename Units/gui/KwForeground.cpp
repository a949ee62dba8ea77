/*
 * Raises a window and then the visible windows below it in the object tree. BringOwned and
 * ForceForegroundWidget work in turn: each window is raised before its own children are searched.
 */
#include "KwForeground.h"

#include "KwRegistry.h"

#include <QApplication>
#include <QWidget>

namespace {

void BringOwned(QObject *owner, IWindowSystem *windows)
{
    for (QObject *child : owner->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            continue;
        // Plain widgets are not raised but still searched, since a dialog may have a nested widget
        // as its parent.
        if (w->isWindow()) {
            if (!w->isVisible())
                continue;
            ForceForegroundWidget(w, windows);
        }
        BringOwned(w, windows);
    }
}

} // namespace

void ForceForegroundWidget(QWidget *window, IWindowSystem *windows)
{
    if (!window)
        return;
    // Clears just the minimised bit, so a maximised window comes back maximised.
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (QApplication::activeWindow() != window) {
        window->raise();
        window->activateWindow();
    }
    if (windows)
        ForceForegroundWindow(*windows, TWindowHandle(window->winId()));
}

void BringProgramToFront(QWidget *mainWindow, IWindowSystem *windows)
{
    if (!mainWindow)
        return;
    ForceForegroundWidget(mainWindow, windows);
    BringOwned(mainWindow, windows);
}
