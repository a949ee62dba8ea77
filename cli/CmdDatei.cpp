// tastwerk-cli datei DATEI [--mp3 ORDNER] [--json]
#include "CliCommand.h"
#include "InhaltPruefung.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString JaNein(bool b)
{
    return b ? QStringLiteral("ja") : QStringLiteral("nein");
}

int Run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList rest = args;
    // Taken out first and from any position, so the count check below sees only what is left after
    // the options.
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    // Three outcomes: no value at all is wrong use, an empty string selects the default folder
    // next to the program, and anything else is the folder to search.
    const std::optional<QString> mp3Ordner = OptionWert(rest, QStringLiteral("--mp3"));
    // The leading dash catches unknown options, which would otherwise be taken for a file name.
    if (!mp3Ordner || rest.size() != 1 || rest.first().startsWith(u'-')) {
        err << "Aufruf: tastwerk-cli datei DATEI [--mp3 ORDNER] [--json]\n";
        return ExitUsage;
    }
    const QString file = rest.first();
    const TDatei datei(file, mp3Ordner->isEmpty() ? ProgrammOrdner(QStringLiteral("Mp3Texte")) : *mp3Ordner);
    // No pairs means the file is not offered for training. The reason is looked up separately, and
    // the fallback text covers the case where that check finds nothing to object to.
    if (datei.Count() == 0) {
        QString grund = TrainingsdateiGrund(file);
        if (grund.isEmpty())
            grund = QStringLiteral("keine Zeilenpaare");
        err << "Tastwerk lässt \"" << file << "\" aus: " << grund << "\n";
        return ExitFailure;
    }

    QJsonArray paare;
    int fehlend = 0;
    for (int i = 0; i < datei.Count(); ++i) {
        const TDateiRec r = datei.Get(i);
        const QString grund = Mp3Grund(r, datei.Mp3Ordner());
        // Audio is missing if Mp3Grund gives a reason, or if a path was found but no regular file
        // is there. A pair that has neither a reason nor a path is not counted.
        const bool fehlt = !grund.isEmpty() || (!r.Mp3Filename.isEmpty() && !QFileInfo(r.Mp3Filename).isFile());
        // Adds 0 or 1, so fehlend is the number of pairs affected.
        fehlend += fehlt;
        // Both kinds of output draw on these objects, so text and JSON cannot disagree about a
        // pair. A renamed key must also be changed in the text part below, where a wrong key reads
        // as empty or false.
        paare.append(QJsonObject{{"A", r.A},
                                 {"B", r.B},
                                 {"Mp3Name", r.Mp3Name},
                                 {"Mp3Filename", r.Mp3Filename},
                                 {"Mp3Fehlt", fehlt},
                                 {"Mp3Grund", grund},
                                 {"AStimme2S", r.AStimme2S},
                                 {"BStimme2S", r.BStimme2S}});
    }
    const QString typ = FileTextTypeName(FileTextType(file));

    // The total of missing files appears only in the text output; JSON readers count the Mp3Fehlt
    // marks.
    if (json) {
        out << QJsonDocument(QJsonObject{{"Filename", datei.Filename},
                                         {"Titel", datei.Titel},
                                         {"OriginalCount", datei.OriginalCount},
                                         {"Typ", typ},
                                         {"Paare", paare}})
                   .toJson(QJsonDocument::Indented);
        return ExitOk;
    }

    out << "Titel: " << datei.Titel << "\n"
        << "Anschläge: " << datei.OriginalCount << "\n"
        << "Kodierung: " << typ << "\n"
        << "Zeilenpaare: " << datei.Count() << "\n";
    for (int i = 0; i < paare.size(); ++i) {
        const QJsonObject p = paare.at(i).toObject();
        out << "\n"
            << (i + 1) << ". A: " << p["A"].toString() << "\n"
            << "   B: " << p["B"].toString() << "\n";
        // Pairs that name no audio get no audio line at all.
        if (!p["Mp3Name"].toString().isEmpty()) {
            const QString audio = p["Mp3Filename"].toString();
            // Shows the resolved path, or the name from the training file if none was resolved.
            out << "   Audio: " << (audio.isEmpty() ? p["Mp3Name"].toString() : audio)
                << (p["Mp3Fehlt"].toBool() ? QStringLiteral("  (fehlt!)") : QString()) << "\n";
            if (!p["Mp3Grund"].toString().isEmpty())
                out << "   Grund: " << p["Mp3Grund"].toString() << "\n";
        }
        // Printed if either line uses the second voice, and then for both, so "A nein, B ja" is
        // possible.
        if (p["AStimme2S"].toBool() || p["BStimme2S"].toBool())
            out << "   Zweite Stimme: A " << JaNein(p["AStimme2S"].toBool()) << ", B "
                << JaNein(p["BStimme2S"].toBool()) << "\n";
    }
    if (fehlend > 0)
        out << "\nFehlende Audiodateien: " << fehlend << "\n";
    // Missing audio is reported but is no failure: the exit code is still 0.
    return ExitOk;
}

// Registers the command during static initialisation, with Run as a plain function pointer.
const bool registered = CliRegistry::Add({
    QStringLiteral("datei"),
    QStringLiteral("datei DATEI [--mp3 ORDNER] [--json]"),
    QStringLiteral("Eine Trainingsdatei so, wie Tastwerk sie liest"),
    QStringLiteral("Liest eine Trainingsdatei wie Tastwerk und zeigt Titel, Anschläge, erkannte Kodierung und\n"
                   "jedes Zeilenpaar: A (Vorlage), B (zu tippen), die Audiodatei aus dem Ordner Mp3Texte\n"
                   "neben dem Programm (fehlende werden mit dem Grund markiert) und die Marken für die\n"
                   "zweite Stimme. Audiodateien werden wie unter Windows gesucht: \\ trennt Ordner, und\n"
                   "die Groß- und Kleinschreibung zählt nicht, solange nur ein Eintrag passt.\n\n"
                   "  --mp3 ORDNER   Ordner der Audiodateien (Vorgabe: Mp3Texte neben dem Programm)\n"
                   "  --json         Ausgabe als JSON"),
    Run,
});

} // namespace
