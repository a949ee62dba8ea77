#pragma once
// Naming keys for a learner who explores the keyboard: the character (through the speech
// table) or the key's German name, and where it lies for ten-finger typing (through a
// layout table that teachers may edit, data/Config/Tastatur-de.txt).
#include <QHash>
#include <QString>
#include <QStringView>

class TSpracheCharText;

struct TTastenOrt
{
    QString Finger;  // "linker Zeigefinger"
    QString Reihe;   // "Grundreihe"
    QString Hinweis; // "mit Tastmarke", "Umschalt rechts und 1"; may be empty
};

// Key -> finger, row and hint. Lines of the file: a character or a key name, "=", then
// "Finger"|"Reihe"|"Hinweis"; lines starting with "; " are comments.
class TTastenTabelle
{
public:
    TTastenTabelle() = default;
    // Reads the file by the usual text file rules; false when it is missing or unreadable.
    bool Laden(const QString &Datei);
    void LadenAusText(QStringView text);

    // Looks up a single character or a key name ("Leertaste", "Umschalt links").
    const TTastenOrt *Finden(const QString &Taste) const;
    int Count() const { return int(FOrte.size()); }

private:
    QHash<QString, TTastenOrt> FOrte;
};

// A key as the window received it. Links/Rechts tell the two keys of a modifier apart
// where the platform says which one was pressed.
struct TTaste
{
    enum TSeite { Unbekannt, Links, Rechts };
    int Key = 0; // Qt::Key
    QString Text;
    TSeite Seite = Unbekannt;
};

class TTastaturErkunden
{
public:
    TTastaturErkunden(const TTastenTabelle &Tabelle, const TSpracheCharText &Sprechtabelle)
        : FTabelle(Tabelle), FSprechtabelle(Sprechtabelle)
    {
    }

    // What the learner hears for a key: "f: linker Zeigefinger, Grundreihe, mit Tastmarke".
    QString Beschreiben(const TTaste &Taste) const;
    // The key's name alone ("f", "groß F", "Umschalt links", "Zirkumflex, Tottaste").
    QString Name(const TTaste &Taste) const;

    // Feeds one key press; true when it ends the exploring (the second Escape in a row).
    bool Beenden(const TTaste &Taste);

private:
    const TTastenTabelle &FTabelle;
    const TSpracheCharText &FSprechtabelle;
    bool FEscapeDavor = false;
};
