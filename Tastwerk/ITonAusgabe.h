#pragma once
// Sounds, audio texts and the screen reader as the run uses them. The sound
// layer applies the settings (sounds on, each sound's switch, audio texts on).
#include <QString>

#include "EinstellungenC.h"

class ITonAusgabe
{
public:
    virtual ~ITonAusgabe() = default;
    // One of the five sounds; WarteS returns only after it has ended.
    virtual void Ton(TSound soundNr, bool WarteS) = 0;
    // The audio text of a line. With WartenS the call returns when it has ended,
    // Escape was pressed or the area is being closed; window messages (and so
    // commands of the run) are processed meanwhile.
    virtual void PlayMp3(const QString &AFilename, bool WartenS) = 0;
    // Stops a playing audio text and the spoken output.
    virtual void PlayerStop() = 0;
    // The system's default beep for a refused key.
    virtual void Beep() = 0;
    // Silences the running screen reader.
    virtual void ScreenReaderStop() = 0;
};
