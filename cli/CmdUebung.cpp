// tastwerk-cli uebung --tasten ZEICHEN [--zeilen N] [--woerter LISTE] [--startwert N] AUSGABE
#include "CliCommand.h"
#include "KwTextFile.h"
#include "SpracheCharTextC.h"
#include "UebungC.h"

#include <QCoreApplication>

namespace {

// Builds a training file for chosen keys and writes it to a file or to the output stream. Run
// first collects the raw option values and then checks them, so no word list is loaded before the
// whole call is valid. Keys, word lists, line count and the optional start value go into
// UebungMachen; the TUebung it returns gets its title here and becomes text through UebungsText.
// The usage text below serves both the error messages and the registry entry.
const QString Aufruf = QStringLiteral("uebung --tasten ZEICHEN [--zeilen N] [--woerter LISTE] [--startwert N] AUSGABE");

// Returns the exit code along with printing, so a caller can report the error and leave Run in one
// statement.
int Nutzungsfehler(QTextStream &err, const QString &text)
{
    err << text << "\nAufruf: tastwerk-cli " << Aufruf << '\n';
    return ExitUsage;
}

int Run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    std::optional<QString> tastenText, zeilenText, woerterliste, startText;
    QStringList dateien;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Points to the variable that belongs to the option, or is null if the argument is none of
        // the four. An option given twice keeps its last value.
        std::optional<QString> *ziel = a == u"--tasten"      ? &tastenText
                                       : a == u"--zeilen"    ? &zeilenText
                                       : a == u"--woerter"   ? &woerterliste
                                       : a == u"--startwert" ? &startText
                                                             : nullptr;
        if (ziel) {
            // The next argument is taken as the value whatever it looks like, so keys that begin
            // with two dashes can be given too.
            if (i + 1 >= args.size())
                return Nutzungsfehler(err, QStringLiteral("Nach %1 fehlt ein Wert.").arg(a));
            *ziel = args[++i];
        } else if (a.startsWith(u"--")) {
            // A single "-" does not match this test and goes into dateien, where it later stands
            // for standard output.
            return Nutzungsfehler(err, QStringLiteral("Unbekannte Option: %1").arg(a));
        } else {
            dateien << a;
        }
    }
    if (!tastenText || dateien.size() != 1)
        return Nutzungsfehler(err, QStringLiteral("Es fehlen Angaben."));
    QString tasten;
    // An empty reason means that the keys are accepted; from here on the checked form in tasten is
    // used, not the raw text.
    if (const QString grund = TastenPruefen(*tastenText, tasten); !grund.isEmpty())
        return Nutzungsfehler(err, grund);
    int zeilen = UebungStandardZeilen;
    if (zeilenText) {
        bool ok = false;
        zeilen = zeilenText->toInt(&ok);
        // Both limits belong to the valid range, and text that is not a number fails through ok.
        if (!ok || zeilen < UebungMinZeilen || zeilen > UebungMaxZeilen)
            return Nutzungsfehler(err, QStringLiteral("Ungültige Zeilenzahl „%1“ (%2 bis %3).")
                                           .arg(*zeilenText)
                                           .arg(UebungMinZeilen)
                                           .arg(UebungMaxZeilen));
    }
    // Unset and 0 are different: 0 is a valid start value, while no option leaves the optional
    // empty.
    std::optional<quint32> startwert;
    if (startText) {
        bool ok = false;
        startwert = startText->toUInt(&ok);
        if (!ok)
            return Nutzungsfehler(
                err, QStringLiteral("Ungültiger Startwert „%1“ (eine Zahl von 0 bis 4294967295).").arg(*startText));
    }

    const QString programm = QCoreApplication::applicationDirPath();
    QList<QStringList> wortlisten;
    // A list the user names replaces the default lists and must be readable. If the default lists
    // are missing, the command goes on with a hint.
    if (woerterliste) {
        try {
            wortlisten << WoerterLaden(*woerterliste);
        } catch (const ETextFileError &e) {
            err << QStringLiteral("%1 kann nicht gelesen werden: %2\n").arg(*woerterliste, e.message());
            return ExitFailure;
        }
    } else {
        wortlisten = WortlistenLaden(programm);
        if (wortlisten.isEmpty())
            err << "Hinweis: keine Wortliste gefunden; die Übung enthält nur Zeilen mit den Tasten.\n";
    }

    const TSpracheCharText tabelle(programm);
    TUebung u = UebungMachen(tasten, wortlisten, zeilen, startwert);
    u.Titel = QStringLiteral("Übung für ") + TastenNennen(tasten, tabelle);
    const QString text = UebungsText(u);
    // The summary is left out here, because it would go to the same stream as the training text
    // and become part of it.
    if (dateien[0] == u"-") {
        out << text;
        return ExitOk;
    }
    // Only the saving stands in this block, so the message about writing cannot be caused by
    // another step.
    try {
        SaveTextToFile(dateien[0], text, fttUtf8);
    } catch (const ETextFileError &e) {
        err << QStringLiteral("%1 kann nicht geschrieben werden: %2\n").arg(dateien[0], e.message());
        return ExitFailure;
    }
    out << QStringLiteral("%1 Zeilen: %2 mit den Tasten, %3 mit Wörtern, %4 mit kurzen Wortgruppen.\n")
               .arg(u.Zeilen.size())
               .arg(u.Tastenzeilen)
               .arg(u.Wortzeilen)
               .arg(u.Satzzeilen);
    return ExitOk;
}

// The entry copies Aufruf during static initialisation, so Aufruf has to stay defined above it:
// constants of one source file are initialised from top to bottom.
const bool registered = CliRegistry::Add({
    QStringLiteral("uebung"),
    Aufruf,
    QStringLiteral("Trainingsdatei zum Üben einzelner Tasten erstellen"),
    QStringLiteral("Schreibt nach AUSGABE eine Trainingsdatei, die die Tasten aus ZEICHEN übt: erst die\n"
                   "Tasten allein und paarweise, dann echte deutsche Wörter, die sie enthalten, dann kurze\n"
                   "Wortgruppen aus diesen Wörtern. Zuerst kommen häufige Wörter aus Config/Woerter.txt\n"
                   "von Tastwerk, dann Wörter aus der Wortliste des Systems (/usr/share/dict/ngerman,\n"
                   "Paket wngerman), wo sie installiert ist.\n"
                   "Dieselben Angaben ergeben immer dieselbe Datei. \"-\" als AUSGABE schreibt die Datei\n"
                   "auf die Standardausgabe.\n\n"
                   "  --tasten ZEICHEN   die Tasten, zusammen geschrieben, etwa \"erß\" (höchstens 10;\n"
                   "                     Leerzeichen zählen nicht)\n"
                   "  --zeilen N         Zahl der Übungszeilen (12-20, sonst 16)\n"
                   "  --woerter LISTE    nur die Wörter dieser Liste nehmen (ein Wort pro Zeile)\n"
                   "  --startwert N      eine andere Auswahl der Wörter bei denselben Tasten\n\n"
                   "Rückgabewerte: 0 geschrieben, 1 Datei nicht lesbar oder nicht schreibbar, 2 falscher Aufruf."),
    Run,
});

} // namespace
