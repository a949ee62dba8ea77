#pragma once
// Bringing our own windows to the front, as the main windows do for WM_PROGRAM_SETFOCUS.
class IWindowSystem;
class QWidget;

// Restores the window when minimised, raises it and asks for it to become active. With the
// window system, the request goes out once more through it: Qt's own request carries the time
// of the last event it saw, which the X server refuses once another client has taken the focus.
void ForceForegroundWidget(QWidget *window, IWindowSystem *windows = nullptr);

// The main window first, then every visible window it owns, depth first in creation
// order, so that an open dialog ends up in front of its owner. Hidden windows are
// skipped together with the windows they own.
void BringProgramToFront(QWidget *mainWindow, IWindowSystem *windows = nullptr);
