#pragma once
// One of the two text fields of the training window, as the run edits it.
//
// Positions are 0-based offsets in UTF-16 code units. Every operation is one
// small edit of a real rich-text field (a QTextCursor move, insert or format
// change), so that a screen reader echoes only what changed; only SetText
// replaces the whole content.
#include <QChar>
#include <QString>

class ITextFeld
{
public:
    virtual ~ITextFeld() = default;

    virtual QString Text() const = 0;
    // Replaces the whole content by plain text without underline; caret at 0.
    virtual void SetText(const QString &text) = 0;
    // The character at pos, or a null QChar outside the text.
    virtual QChar ZeichenAn(int pos) const = 0;

    // The caret is the start of the selection.
    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    // Positions outside the text are clamped to it; length 0 only moves the caret.
    virtual void SetSelection(int start, int length = 0) = 0;
    // Replaces the selection (or inserts at the caret); the caret ends after the new text.
    virtual void ReplaceSelection(const QString &text) = 0;
    // Adds or removes underline on the selected characters.
    virtual void SetUnderline(bool on) = 0;

    virtual bool ReadOnly() const = 0;
    virtual void SetReadOnly(bool on) = 0;
    // The learner's training font (chosen in the font dialog; the window knows it).
    virtual void SetTrainingFont() = 0;
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;

    // Brackets a series of edits so that the field repaints and reports once.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    // The enlarged caret: as wide and high as `measured` in the window's font,
    // blinking every 500 ms.
    virtual void ShowBigCaret(QChar measured) = 0;
};

// Keeps an update bracket balanced on every way out of a block.
class TFeldUpdate
{
public:
    explicit TFeldUpdate(ITextFeld &feld) : FFeld(feld) { FFeld.BeginUpdate(); }
    ~TFeldUpdate() { FFeld.EndUpdate(); }
    TFeldUpdate(const TFeldUpdate &) = delete;
    TFeldUpdate &operator=(const TFeldUpdate &) = delete;

private:
    ITextFeld &FFeld;
};
