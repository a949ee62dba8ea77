#pragma once
// The trainer's numbered background colours and the current number, which the settings store.
// Kept as a dialog with its list so the choice could be offered directly; the trainer never shows it.
#include <QColor>
#include <QDialog>

class QListWidget;
class QPushButton;

inline constexpr int HintergrundAnzahl = 19;

class THintergrundForm : public QDialog
{
    Q_OBJECT
public:
    THintergrundForm(QWidget *owner, int btnWidth, int rand);

    // Outside 0 to 18 the number becomes 0.
    void SetHintergrundNr(int nr);
    int HintergrundNr() const;
    QColor HintergrundFarbe() const;

    static QColor Farbe(int nr); // black outside the table

    QListWidget *LbHintergrund;
    QPushButton *Btn1OK, *Btn2Cancel;
};

// The first background number with that colour; 1 (white) when none has it.
int HintergrundNrZuFarbe(const QColor &farbe);
