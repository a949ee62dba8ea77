#pragma once
// What every dialog of the trainer shares: the learner's display font and background
// on its controls, buttons sized from that font, placement over the owner.
#include <QColor>
#include <QFont>
#include <QList>
#include <QWidget>

class QPushButton;

// The learner's display font (with its colour) and background colour.
struct TAnzeigeStil
{
    QFont Font;
    QColor FontColor = Qt::black;
    QColor Background = Qt::white;
};

// Lists, text fields, labels, edits, check boxes, combo boxes and radio groups get the
// font, its colour and the background; buttons get only the font's name, size and style.
void StilZuweisen(QWidget *dialog, const TAnzeigeStil &stil);

// Every button: text height + 12 high (12 for an unknown height), and as wide as the longest
// caption (without "&") followed by "MM " in the button's font.
void SchalterGroessen(const QList<QPushButton *> &buttons);

// Centres dialog over reference (the owner's window); nothing when there is none.
void FensterEinrichten(QWidget *dialog, const QWidget *reference);

// Right and bottom edges as the layout rules count them: the first pixel beside the widget.
inline int Rechts(const QWidget *w) { return w->x() + w->width(); }
inline int Unten(const QWidget *w) { return w->y() + w->height(); }

// Trunc(value / 100 * percent), as the layout rules compute sizes.
int Prozent(int value, int percent);
