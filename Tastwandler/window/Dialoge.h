#pragma once
// The modal questions, boxes and sounds of the converter window, behind one
// interface so that tests can answer them.
#include <QFont>
#include <QString>
#include <memory>

#include "KwTextFile.h"

class QFileDialog;
class QFontDialog;
class QInputDialog;
class QMessageBox;
class QWidget;

class IDialoge
{
public:
    virtual ~IDialoge() = default;
    // The chosen file, empty when cancelled.
    virtual QString Oeffnen(QWidget *owner) = 0;
    // The chosen file (empty when cancelled) and the chosen filter entry, 1-based.
    virtual QString Speichern(QWidget *owner, const QString &titel, int &eintrag) = 0;
    // Single-line input box; Cancel gives the empty text.
    virtual QString Eingabe(QWidget *owner, const QString &titel, const QString &prompt) = 0;
    // Yes/No question; true only for Yes.
    virtual bool Frage(QWidget *owner, const QString &text) = 0;
    virtual bool Schrift(QWidget *owner, QFont &font) = 0;
    virtual void Info(QWidget *owner, const QString &titel, const QString &text) = 0;
    virtual void Fehler(QWidget *owner, const QString &text) = 0;
    virtual void Piep() = 0;
    // The system sound "SystemAsterisk", without waiting.
    virtual void Hinweisklang() = 0;
};

class ISoundOutput;

// The dialogs TQtDialoge shows, built but not yet shown. Each takes the font and the colours of the
// window of owner (the converter gives its window the font chosen for the fields), scales its
// icons with that font and scrolls inside where its content is larger than the screen's work area.
// The file dialogs are Qt's own, never the desktop's: only those take the learner's font and colours.
std::unique_ptr<QFileDialog> NeuerOeffnenDialog(QWidget *owner);
std::unique_ptr<QFileDialog> NeuerSpeichernDialog(QWidget *owner, const QString &titel);
std::unique_ptr<QFontDialog> NeuerSchriftDialog(QWidget *owner, const QFont &font);
std::unique_ptr<QInputDialog> NeueEingabe(QWidget *owner, const QString &titel, const QString &prompt);
// Question (Ja, Nein), information (OK) or error (OK), by icon.
std::unique_ptr<QMessageBox> NeueWandlerMeldung(QWidget *owner, int icon, const QString &titel, const QString &text);

class TQtDialoge : public IDialoge
{
public:
    // Beep and system sound go to ton; without one the beep is Qt's and the sound is left out.
    explicit TQtDialoge(ISoundOutput *ton = nullptr) : FTon(ton) {}
    QString Oeffnen(QWidget *owner) override;
    QString Speichern(QWidget *owner, const QString &titel, int &eintrag) override;
    QString Eingabe(QWidget *owner, const QString &titel, const QString &prompt) override;
    bool Frage(QWidget *owner, const QString &text) override;
    bool Schrift(QWidget *owner, QFont &font) override;
    void Info(QWidget *owner, const QString &titel, const QString &text) override;
    void Fehler(QWidget *owner, const QString &text) override;
    void Piep() override;
    void Hinweisklang() override;

private:
    ISoundOutput *FTon;
};

// Filter entries of the open and save dialogs, in order.
QStringList OeffnenFilter();
QStringList SpeichernFilter();
// The save filter entry (1-based) of a filter text; a dialog that gives back only the name
// before the patterns is understood too. 0 when no entry fits.
int SpeichernEintrag(const QString &filter);
// What a save filter entry writes: RTF, ANSI, UTF-8, and UTF-16 for every other entry.
TFileTextType SpeichernTyp(int eintrag);
// The suffix a file saved with that entry gets when the user types none.
QString SpeichernEndung(int eintrag);
