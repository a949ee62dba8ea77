#pragma once
// The status line of the training window: line, mistakes, mode and key hints, each a field of
// its own that a screen reader reads by its name, refreshed by Timer1Status.
#include <QObject>
#include <QString>
#include <functional>

class QFont;
class QLabel;
class QPalette;
class QStatusBar;
class TFeldTimer;
class TTrainer;
struct TKurztastenTexte;

class TStatuszeile : public QObject
{
public:
    struct TAngaben
    {
        QStatusBar &Leiste;
        TTrainer &Trainer;
        std::function<QFont()> Schrift;               // the learner's font, which sizes the line
        std::function<TKurztastenTexte()> Kurztasten; // the shortcuts the key hints name
        std::function<QString()> ErkundenTaste;       // the shortcut that ends exploring
    };
    explicit TStatuszeile(TAngaben angaben);

    // The run's text for a field (0 to 3).
    void SetFeld(int index, const QString &text);
    // Shows a field again: exploring or an explained mistake may stand in for the run's text.
    void Zeigen(int index);
    void Faerben(const QFont &font, const QPalette &palette);
    // Places the fields over the window's width.
    void Einrichten();
    // Timer1Status: the key hints every 250 ms, and the caret where the system's blink differs.
    void Timer1StatusTimer();
    // Held while a modal dialog is open.
    void Anhalten();
    void Fortsetzen();

private:
    friend struct TForm1Zugang;

    TAngaben F;
    QLabel *StatusFeld[4];
    TFeldTimer *Timer1Status;
    QString FVomLauf[4];
};
