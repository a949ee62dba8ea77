#pragma once
// A pair of arrow buttons that steps a number shown in a read-only edit, within limits.
#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget
{
    Q_OBJECT
public:
    TUpDown(int min, int max, int increment, int position, QWidget *parent = nullptr);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Increment() const { return FIncrement; }
    int Position() const { return FPosition; }
    // Clamped to the limits; announces the change first, then shows it in the bound edit.
    void SetPosition(int value);
    void SetAssociate(QLineEdit *edit);
    QLineEdit *Associate() const { return FEdit; }

signals:
    void Changing(int newPosition);
    void Changed(int position);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int FMin, FMax, FIncrement, FPosition;
    QLineEdit *FEdit = nullptr;
    QToolButton *FUp, *FDown;
};
