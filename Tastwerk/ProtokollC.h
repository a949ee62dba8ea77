#pragma once
// The training log: entries of one run, held in memory and saved as a whole
// (Windows-1252, entries joined by CR LF, single CRs inside entries) after
// every line event.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

class IClock;

enum TProtokollText : std::uint8_t {
    ptNeu,
    ptFortsetzen,
    ptFertig,
    ptWeiter,
    ptZurueck,
    ptRichtig,
    ptFalsch,
    ptBeenden,
};

// What the entries are filled with; the run collects it for each request.
struct TProtokollAngaben
{
    QString Dateiname; // the log file; empty: nothing is read or saved
    QString Benutzername;
    QString Bereich; // title of the area
    QString Titel;   // title of the training file
    int OriginalCount = 0;
    int Zeile = 0;  // current line, counted from 1
    int Zeilen = 0; // lines of the file
    QString ZeilenText;
    int Fehler = 0;
    QString Getippt; // the typed text of a wrong line
};

class TProtokoll
{
public:
    explicit TProtokoll(IClock &clock);

    // Adds the entries of pt and saves the file for the line events.
    void Schreiben(TProtokollText pt, const TProtokollAngaben &a);
    void Clear() { FEintraege.clear(); }
    const QStringList &Eintraege() const { return FEintraege; }
    QString Text() const { return FEintraege.join(QStringLiteral("\r\n")); }
    bool IsEmpty() const { return FEintraege.isEmpty() || Text().isEmpty(); }
    QDateTime Startzeit() const { return FStartzeit; }
    QDateTime Endzeit() const { return FEndzeit; }

    // "%s_%s_%s.pro" in the folder, or empty when there is no folder or a part could
    // steer the file out of the folder or is not allowed in a file name.
    static QString Dateiname(const QString &ordner, const QString &benutzer, const QString &bereich,
                             const QString &titel);
    static bool NamensteilGueltig(const QString &teil);
    // 1234567 -> "1.234.567".
    static QString ZiffernGruppieren(qint64 zahl);
    // "hh:mm:ss"; across midnight the day is added, hours go on past 23.
    static QString Dauer(const QDateTime &start, const QDateTime &ende);
    // Splits a saved log at CR LF, CR and LF; a final line break adds no entry.
    static QStringList TextZerlegen(const QString &text);

private:
    void Speichern(const QString &dateiname) const;

    IClock &FClock;
    QStringList FEintraege;
    QDateTime FStartzeit;
    QDateTime FEndzeit;
};
