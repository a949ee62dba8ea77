#pragma once
// Modal questions, information boxes and the completion dialog.
// Implementations show them modally; the window's modal-begin rules (player
// stopped, pending automatic speaking dropped) apply to them as to every dialog.
#include <QString>
#include <cstdint>

enum TModalResult : std::uint8_t { mrNone, mrOk, mrCancel, mrYes, mrNo, mrRetry };

// Inputs of the completion dialog, which also serves as the log viewer.
struct TFertigDlgAngaben
{
    bool SoundS = false; // plays the completion sound (with FertigS)
    bool FertigS = false;
    bool EndeS = false; // no further file: the button "&Weiter" is not offered
    QString Text;       // content of the dialog's read-only text field
};

class IFragen
{
public:
    virtual ~IFragen() = default;
    // Confirmation with Yes and No; answers mrYes or mrNo (mrNo when closed otherwise).
    virtual TModalResult FrageJaNein(const QString &text) = 0;
    // Confirmation with Yes, No and Cancel; Escape or closing the box answer mrCancel.
    virtual TModalResult FrageJaNeinAbbrechen(const QString &text) = 0;
    virtual void Information(const QString &text) = 0;
    // mrOk ("&Weiter"), mrRetry ("Wiede&rholen") or anything else ("S&chließen", Escape).
    virtual TModalResult FertigDialog(const TFertigDlgAngaben &angaben) = 0;
};
