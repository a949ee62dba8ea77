#pragma once
// What every dialog of the trainer shares: the learner's display font and background
// on its controls, buttons sized from that font, placement over the owner.
#include <QColor>
#include <QFont>
#include <QList>
#include <QMessageBox>
#include <QWidget>
#include <memory>

class QPushButton;

// The learner's display font (with its colour) and background colour.
struct TAnzeigeStil
{
    QFont Font;
    QColor FontColor = Qt::black;
    QColor Background = Qt::white;
};

// The window and every control in it get the font's colour and the background (see KwStil.h);
// lists, text fields, labels, edits, check boxes, combo boxes and radio groups get the font,
// buttons only its name, size and style.
void StilZuweisen(QWidget *dialog, const TAnzeigeStil &stil);

// A message box in the learner's font and colours; the button pressed.
QMessageBox::StandardButton Meldung(QWidget *owner, QMessageBox::Icon icon, const QString &titel, const QString &text,
                                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton standard,
                                    const TAnzeigeStil &stil);
// The same box, not yet shown.
std::unique_ptr<QMessageBox> NeueMeldung(QWidget *owner, QMessageBox::Icon icon, const QString &titel,
                                         const QString &text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton standard, const TAnzeigeStil &stil);

// Every button: text height + 12 high (12 for an unknown height), and as wide as the longest
// caption (without "&") followed by "MM " in the button's font.
void SchalterGroessen(const QList<QPushButton *> &buttons);

// Gives the dialog the size of its content. Where the screen's work area is smaller (a large
// font), the controls move into a scroll area and the dialog takes the size the screen allows.
void Einpassen(QWidget *dialog, const QSize &inhalt);

// The room a window's content may take on the screen it is shown on.
QSize Bildschirmraum(const QWidget *w);

// Centres dialog over reference (the owner's window); nothing when there is none.
void FensterEinrichten(QWidget *dialog, const QWidget *reference);

// Right and bottom edges as the layout rules count them: the first pixel beside the widget.
inline int Rechts(const QWidget *w)
{
    return w->x() + w->width();
}
inline int Unten(const QWidget *w)
{
    return w->y() + w->height();
}

// Trunc(value / 100 * percent), as the layout rules compute sizes.
int Prozent(int value, int percent);
