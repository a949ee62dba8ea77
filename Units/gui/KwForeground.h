#pragma once
// Bringing our own windows to the front, as the main windows do for WM_PROGRAM_SETFOCUS.
class QWidget;

// Restores the window when minimised, raises it and asks for it to become active.
void ForceForegroundWidget(QWidget *window);

// The main window first, then every visible window it owns, depth first in creation
// order, so that an open dialog ends up in front of its owner. Hidden windows are
// skipped together with the windows they own.
void BringProgramToFront(QWidget *mainWindow);
