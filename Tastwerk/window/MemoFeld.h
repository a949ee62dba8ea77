#pragma once
// A rich-text field of the training window as the run edits it: every change is one
// small cursor edit, so that a screen reader echoes just the typed character.
#include "ITextFeld.h"
#include "ITimer.h"

#include <QTextEdit>
#include <QTimer>
#include <functional>

class QMenu;

class TTrainingslauf;

class TMemoFeld : public QTextEdit, public ITextFeld
{
    Q_OBJECT
public:
    TMemoFeld(int tag, QWidget *parent);

    int Tag() const { return FTag; }
    void SetLauf(TTrainingslauf *lauf) { FLauf = lauf; }
    // The pop-up menu of both fields (shown on the context-menu key or right click).
    QMenu *PopupMenu1 = nullptr;
    // The training font and colours the field shows.
    std::function<QFont()> TrainingFont;

    QString Text() const override;
    void SetText(const QString &text) override;
    QChar ZeichenAn(int pos) const override;
    int SelStart() const override;
    int SelLength() const override;
    void SetSelection(int start, int length = 0) override;
    void ReplaceSelection(const QString &text) override;
    void SetUnderline(bool on) override;
    bool ReadOnly() const override { return isReadOnly(); }
    void SetReadOnly(bool on) override;
    void SetTrainingFont() override;
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    bool HasFocus() const override { return hasFocus(); }
    void BeginUpdate() override;
    void EndUpdate() override;
    void ShowBigCaret(QChar measured) override;

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void changeEvent(QEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void Zeichen(QChar c, QKeyEvent *e, bool blockiertS);
    void EingabewegeEinrichten();

    int FTag;
    int FUpdateTiefe = 0;
    TTrainingslauf *FLauf = nullptr;
};

// A one-shot QTimer behind the run's timer seam.
class TFeldTimer : public QTimer, public ITimer
{
public:
    TFeldTimer(int ms, QObject *parent) : QTimer(parent)
    {
        setSingleShot(true);
        setInterval(ms);
    }
    void Start() override { start(); }
    void Stop() override { stop(); }
    bool IsActive() const override { return isActive(); }
};
