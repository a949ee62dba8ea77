#include "MemoFeld.h"

#include "TrainingslaufC.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TMemoFeld::TMemoFeld(int tag, QWidget *parent) : QTextEdit(parent), FTag(tag)
{
    setAcceptRichText(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    // Undo and redo would put back or take away text the checking never saw.
    setUndoRedoEnabled(false);
    // Every committed character is checked as typed; no input method may guess or complete words.
    setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    EingabewegeEinrichten();
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (FLauf && FUpdateTiefe == 0)
            FLauf->NewCaret();
    });
}

void TMemoFeld::SetReadOnly(bool on)
{
    if (on == isReadOnly())
        return;
    setReadOnly(on);
    // Qt does not tell the accessibility bus: a screen reader would keep calling the field
    // read-only while the learner types into it.
    QAccessible::State changed;
    changed.readOnly = true;
    changed.editable = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    // Qt 6.4 passes no read-only change on to AT-SPI; a field announced anew hands the screen
    // reader its current states.
    QAccessibleEvent again(this, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&again);
}

QString TMemoFeld::Text() const
{
    // Paragraphs are joined by one character, as the run counts positions.
    return document()->toPlainText();
}

void TMemoFeld::SetText(const QString &text)
{
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setFontUnderline(false);
    c.setCharFormat(plain);
    c.insertText(text, plain);
    c.movePosition(QTextCursor::Start);
    setTextCursor(c);
}

QChar TMemoFeld::ZeichenAn(int pos) const
{
    const QString t = Text();
    return pos >= 0 && pos < t.size() ? t.at(pos) : QChar();
}

int TMemoFeld::SelStart() const
{
    return textCursor().selectionStart();
}

int TMemoFeld::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TMemoFeld::SetSelection(int start, int length)
{
    const int n = int(Text().size());
    start = qBound(0, start, n);
    const int ende = qBound(start, start + qMax(0, length), n);
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(ende, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TMemoFeld::ReplaceSelection(const QString &text)
{
    QTextCursor c = textCursor();
    // The new text never inherits the template's underline.
    QTextCharFormat f = c.charFormat();
    f.setFontUnderline(false);
    c.insertText(text, f);
    setTextCursor(c);
}

void TMemoFeld::SetUnderline(bool on)
{
    QTextCursor c = textCursor();
    QTextCharFormat f;
    f.setFontUnderline(on);
    c.mergeCharFormat(f);
}

void TMemoFeld::SetTrainingFont()
{
    if (TrainingFont)
        setFont(TrainingFont());
}

void TMemoFeld::BeginUpdate()
{
    if (FUpdateTiefe++ == 0)
        setUpdatesEnabled(false);
}

void TMemoFeld::EndUpdate()
{
    if (FUpdateTiefe > 0 && --FUpdateTiefe == 0)
        setUpdatesEnabled(true);
}

void TMemoFeld::ShowBigCaret(QChar measured)
{
    const QFontMetrics fm(font());
    setCursorWidth(qMax(1, fm.horizontalAdvance(measured.isNull() ? QChar(u'W') : measured)));
    QApplication::setCursorFlashTime(1000); // on and off every 500 ms
}

bool TMemoFeld::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Ctrl and Alt keys other than the four blocked ones, and Escape, belong to the menus.
        auto *k = static_cast<QKeyEvent *>(e);
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        const bool blockiert = mods == Qt::ControlModifier && (k->key() == Qt::Key_V || k->key() == Qt::Key_C ||
                                                               k->key() == Qt::Key_X || k->key() == Qt::Key_A);
        if ((mods && !blockiert) || k->key() == Qt::Key_Escape) {
            e->ignore();
            return true;
        }
    }
    return QTextEdit::event(e);
}

void TMemoFeld::keyPressEvent(QKeyEvent *e)
{
    if (!FLauf) {
        QTextEdit::keyPressEvent(e);
        return;
    }
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::ControlModifier &&
        (e->key() == Qt::Key_V || e->key() == Qt::Key_C || e->key() == Qt::Key_X || e->key() == Qt::Key_A)) {
        FLauf->PuBlockierenClick();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->key() == Qt::Key_Paste ||
        e->key() == Qt::Key_Cut) {
        FLauf->PuBlockierenClick();
        e->accept();
        return;
    }
    // A key set to 0 on key-down keeps the field from acting on it; its character still comes.
    bool blockiertS = false;
    if (FTag == TagEingabe) {
        int key = e->key();
        FLauf->Memo2KeyDown(key);
        blockiertS = key == 0;
    }
    QChar c;
    if (e->key() == Qt::Key_Backspace)
        c = QChar(u'\b');
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        c = QChar(u'\r');
    else if ((!mods || mods == (Qt::ControlModifier | Qt::AltModifier)) && !e->text().isEmpty() &&
             e->text().at(0).isPrint())
        c = e->text().at(0); // Ctrl+Alt is AltGr where the system reports it so
    // Ctrl, Alt or Meta with a text (Ctrl+Z, Ctrl+K, ...) would let the field edit by itself.
    const bool feldBefehlS = mods && !e->text().isEmpty() && e->key() != Qt::Key_Escape && e->key() != Qt::Key_Tab &&
                             e->key() != Qt::Key_Backtab;
    if (c.isNull()) {
        if (blockiertS || feldBefehlS)
            e->accept();
        else
            QTextEdit::keyPressEvent(e); // caret keys and the like
        FLauf->NewCaret();
        return;
    }
    Zeichen(c, e, blockiertS);
    FLauf->NewCaret();
}

void TMemoFeld::Zeichen(QChar c, QKeyEvent *e, bool blockiertS)
{
    const QChar vorher = c;
    FLauf->MemosKeyPress(FTag, c);
    e->accept();
    if (c.isNull() || isReadOnly())
        return;
    if (c == u'\b' || c == u'\r') {
        if (c == vorher && !blockiertS)
            QTextEdit::keyPressEvent(e);
        return;
    }
    ReplaceSelection(QString(c));
    ensureCursorVisible();
}

void TMemoFeld::mousePressEvent(QMouseEvent *e)
{
    QTextEdit::mousePressEvent(e);
    if (FLauf)
        FLauf->NewCaret();
}

void TMemoFeld::focusInEvent(QFocusEvent *e)
{
    QTextEdit::focusInEvent(e);
    if (FLauf)
        FLauf->NewCaret();
}

void TMemoFeld::contextMenuEvent(QContextMenuEvent *e)
{
    // Not Qt's own menu with copy and paste: the window's pop-up with skip and back.
    e->accept();
    if (PopupMenu1)
        PopupMenu1->exec(e->globalPos());
}

void TMemoFeld::changeEvent(QEvent *e)
{
    QTextEdit::changeEvent(e);
    if (e->type() == QEvent::ReadOnlyChange)
        EingabewegeEinrichten();
}

void TMemoFeld::EingabewegeEinrichten()
{
    // Setting read-only turns input methods off, so that dead keys and compose sequences would
    // be lost; they stay on and their characters go through the checking, which refuses them
    // while a line is not open.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // The template can be read character by character with a keyboard caret.
    if (FTag == TagVorlage && isReadOnly())
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QVariant TMemoFeld::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled)
        return true;
    return QTextEdit::inputMethodQuery(query);
}

void TMemoFeld::inputMethodEvent(QInputMethodEvent *e)
{
    if (!FLauf) {
        QTextEdit::inputMethodEvent(e);
        return;
    }
    // Pre-edit text and replacements around the caret are not shown: only committed
    // characters count, one at a time, as if each had been typed.
    e->accept();
    const QString text = e->commitString();
    QPointer<TMemoFeld> selbst(this);
    for (QChar c : text) {
        if (!selbst || !FLauf)
            return;
        FLauf->MemosKeyPress(FTag, c);
        if (c.isNull() || isReadOnly())
            continue; // refused, or already written by the checking
        ReplaceSelection(QString(c));
        ensureCursorVisible();
    }
    if (selbst && FLauf)
        FLauf->NewCaret();
}

bool TMemoFeld::canInsertFromMimeData(const QMimeData *source) const
{
    return FLauf ? false : QTextEdit::canInsertFromMimeData(source);
}

void TMemoFeld::insertFromMimeData(const QMimeData *source)
{
    // Paste from any side (the selection with the middle button, a menu, a key): refused.
    if (!FLauf) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    FLauf->PuBlockierenClick();
}

void TMemoFeld::dragEnterEvent(QDragEnterEvent *e)
{
    // Taken only so that the drop comes here and is answered with a beep.
    if (FLauf)
        e->acceptProposedAction();
    else
        QTextEdit::dragEnterEvent(e);
}

void TMemoFeld::dragMoveEvent(QDragMoveEvent *e)
{
    if (FLauf)
        e->acceptProposedAction();
    else
        QTextEdit::dragMoveEvent(e);
}

void TMemoFeld::dropEvent(QDropEvent *e)
{
    if (!FLauf) {
        QTextEdit::dropEvent(e);
        return;
    }
    // Ignored, so that the source keeps its text even when it offered a move.
    e->setDropAction(Qt::IgnoreAction);
    e->ignore();
    FLauf->PuBlockierenClick();
}
