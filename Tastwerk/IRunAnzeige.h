#pragma once
// The parts of the training window outside the two text fields that the run writes to.
#include <QString>

class IRunAnzeige
{
public:
    virtual ~IRunAnzeige() = default;
    // Status line fields 0 to 3 (0 line, 1 errors, 2 mode, 3 key hints).
    virtual void SetStatusFeld(int index, const QString &text) = 0;
    // Title of the current area and of the current training file; empty means none.
    virtual void SetKategorieTitel(const QString &titel) = 0;
    virtual void SetDatenTitel(const QString &titel) = 0;
    // Refreshes the status line and key hints at once instead of at the next tick.
    virtual void StatusAktualisieren() = 0;
    // Gives the focus back to the control the window remembered.
    virtual void SetActiveControl() = 0;
};
