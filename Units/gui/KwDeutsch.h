#pragma once
// Qt's own message boxes, file and input dialogs speak German ("Ja", "Nein", "Abbrechen")
// whatever the system's language; dates and numbers follow German rules.
#include <QString>

void QtAufDeutsch();

// A start that cannot go on: the reason on standard error and in a message box of the
// program's name; returns the exit code for main().
int StartFehlerMelden(const QString &programm, const QString &text);
