#pragma once
// Qt's own message boxes, file and input dialogs speak German ("Ja", "Nein", "Abbrechen")
// whatever the system's language; dates and numbers follow German rules.
void QtAufDeutsch();
