// Keys of the two text fields: the typed text of a line is built up key by
// key and compared with the line only at Enter.
#include "TrainingslaufC.h"
#include "ZeileVergleichenC.h"

#include "IClock.h"

#include <QtCore/qnamespace.h>

// The keys listed here are set to 0, so the field does not act on them. Enter and Backspace take
// effect only through MemosKeyPress, which keeps FGeschriebenText and the field in step.
void TTrainingslauf::Memo2KeyDown(int &Key)
{
    NewCaret();
    switch (Key) {
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Key = 0; // the field must not move, delete or break by itself
        break;
    default:
        break;
    }
}

void TTrainingslauf::PuBlockierenClick()
{
    FU.Ausgabe.Beep();
}

void TTrainingslauf::NewCaret()
{
    if (!FEinstellungen.BigCursorS)
        return;
    // Memo2 is asked first. When neither field has the focus, no big caret is drawn.
    ITextFeld *feld = FU.Memo2.HasFocus() ? &FU.Memo2 : FU.Memo1.HasFocus() ? &FU.Memo1 : nullptr;
    if (!feld)
        return;
    // A null character is shown as a space, so the big caret still has something to draw.
    QChar c = feld->ZeichenAn(feld->SelStart());
    feld->ShowBigCaret(c.isNull() ? QChar(u' ') : c);
}

// Setting Key to a null character tells the field to insert nothing. Only a printable key typed in
// the input field in mNachtippen leaves here unchanged.
void TTrainingslauf::MemosKeyPress(int senderTag, QChar &Key)
{
    // This comes before the measurement, so keys pressed while the input field is read-only are
    // not counted.
    if (FU.Memo2.ReadOnly()) {
        Key = QChar();
        FU.Ausgabe.Beep();
        return;
    }
    // Control characters other than Enter and Backspace are not measured.
    if (Key == u'\r' || Key == u'\b' || Key.unicode() >= 32)
        FMessung.Taste(FU.Clock.Millisekunden(), Key);
    // Typing happens only at the end of the typed text, wherever the caret was before.
    FU.Memo2.SetSelection(int(FGeschriebenText.size()));
    QString alt = FGeschriebenText;
    bool falsch = false;

    if (Key == u'\r') {
        Key = QChar();
        if (FGeschriebenText.isEmpty()) {
            FU.Ausgabe.Beep();
        } else {
            // Typing "das hut" for "das haus" leaves "das" as the kept text and " haus" as the
            // rest. The full typed text survives only in alt, which ZeileFalsch needs for the log
            // and the measurement.
            const TVergleich v = ZeileVergleichen(FGeschriebenText, FZeile.B, FEinstellungen.GrossKleinS);
            FGeschriebenText = v.GeschriebenText;
            FSprechenText = v.SprechenText;
            if (v.Richtig()) {
                ZeileRichtig();
            } else {
                ZeileFalsch(alt);
                falsch = true;
            }
            // After Enter the texts count as equal again, so the check at the end reacts to falsch
            // alone.
            alt = FGeschriebenText;
        }
    } else if (Key == u'\b') {
        Key = QChar();
        Backspace(senderTag);
    } else if (Key.unicode() < 32) {
        Key = QChar();
    } else {
        Zeichen(senderTag, Key);
    }

    // The template disappears with the first typed character, not when the line appears.
    if (!FGeschriebenText.isEmpty() && Modus() == mNachtippen && FEinstellungen.TextVerschwindenS &&
        !FU.Memo1.Text().isEmpty())
        FU.Memo1.SetText({});
    if (falsch || FGeschriebenText != alt)
        FSprechenText = AktivNr() >= 0 ? ZeileSprechen() : QString();
}

void TTrainingslauf::ZeileRichtig()
{
    FU.Ausgabe.Ton(sRichtig, true);
    ZeileMessen(true);
    ProtokollSchreiben(ptRichtig);
    // The line number moves on last, so measuring and logging run while the finished line is still
    // the active one.
    SetAktivNr(AktivNr() + 1);
}

void TTrainingslauf::ZeileFalsch(const QString &alt)
{
    FU.Ausgabe.Ton(sFalsch, true);
    FFalscheEingabe = {alt, FZeile.B};
    FMessung.FalschesEnter(alt, FZeile.B, FEinstellungen.GrossKleinS);
    ProtokollSchreiben(ptFalsch, alt);
    SetFehler(FFehler + 1);
    // Only whole correct words are kept; in mUeberschreiben the rest of the
    // line follows them, as plain text.
    FU.Memo2.SetText(Modus() == mNachtippen ? FGeschriebenText : FGeschriebenText + FSprechenText);
    FU.Memo2.SetSelection(int(FGeschriebenText.size()));
    FU.Memo2.SetFocus();
    FU.Timer1SprechenText.Start();
}

void TTrainingslauf::Backspace(int senderTag)
{
    // Correction may be switched off, the template field is not edited, and an empty text has
    // nothing to take back.
    if (!FEinstellungen.KorrekturS || senderTag == TagVorlage || FGeschriebenText.isEmpty()) {
        FU.Ausgabe.Beep();
        return;
    }
    const int ende = int(FGeschriebenText.size());
    FU.Ausgabe.Ton(sTyping, false);
    if (Modus() == mUeberschreiben) {
        TFeldUpdate update(FU.Memo2);
        // The template character at this position comes back, underlined.
        FU.Memo2.SetSelection(ende - 1, 1);
        const int pos = FU.Memo2.SelStart();
        // With the line "das", Backspace after "dax" puts "s" back at position 2. After "dasx"
        // position 3 lies past the line, so the extra character is just removed.
        const QString vorlage = pos < FZeile.B.size() ? QString(FZeile.B.at(pos)) : QString();
        FU.Memo2.ReplaceSelection(vorlage);
        if (!vorlage.isEmpty()) {
            FU.Memo2.SetSelection(pos, 1);
            FU.Memo2.SetUnderline(true);
        }
        FGeschriebenText.chop(1);
        FU.Memo2.SetSelection(int(FGeschriebenText.size()));
        return;
    }
    // KeyDown and MemosKeyPress keep the key from the field, so the character is removed from both
    // the text and the field here.
    FGeschriebenText.chop(1);
    {
        TFeldUpdate update(FU.Memo2);
        FU.Memo2.SetSelection(ende - 1, 1);
        FU.Memo2.ReplaceSelection({});
    }
    FU.Ausgabe.Ton(sTyping, false);
}

void TTrainingslauf::Zeichen(int senderTag, QChar &Key)
{
    // A key from the template is appended further down, because its position is taken from the old
    // length first.
    if (senderTag != TagVorlage)
        FGeschriebenText += Key;
    FU.Ausgabe.Ton(sTyping, false);
    const bool ueberschreiben = Modus() == mUeberschreiben;
    if (senderTag == TagVorlage) {
        // The first character typed in the template moves the typing to the input field.
        TFeldUpdate update(FU.Memo2);
        const int pos = int(FGeschriebenText.size());
        FU.Memo2.SetFocus();
        // Selecting one character makes the replacement overwrite it. Without a selection the key
        // is inserted.
        if (ueberschreiben)
            FU.Memo2.SetSelection(pos, 1);
        FU.Memo2.ReplaceSelection(QString(Key));
        if (ueberschreiben) {
            FU.Memo2.SetSelection(pos, 1);
            FU.Memo2.SetUnderline(false);
            FU.Memo2.SetSelection(pos + 1);
        }
        FGeschriebenText += Key;
        // The character is already in the input field, so the template must not receive it too.
        Key = QChar();
    } else if (ueberschreiben) {
        TFeldUpdate update(FU.Memo2);
        // The key is already part of the text: after "da" and "s" the length is 3 and the position
        // to overwrite is 2.
        const int pos = int(FGeschriebenText.size()) - 1;
        FU.Memo2.SetSelection(pos, 1);
        FU.Memo2.ReplaceSelection(QString(Key));
        FU.Memo2.SetSelection(pos, 1);
        FU.Memo2.SetUnderline(false);
        FU.Memo2.SetSelection(pos + 1);
        Key = QChar();
    }
    // In mNachtippen the input field inserts the key at its caret itself.
}
