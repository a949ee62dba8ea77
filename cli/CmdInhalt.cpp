// tastwerk-cli inhalt [ORDNER] [--mp3 ORDNER] [--json]
#include "CliCommand.h"
#include "InhaltPruefung.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString KatMuster = QStringLiteral("*.kat");
// Two patterns separated by a space. TDaten gets the string whole, while the search for omitted
// files splits it and looks for one pattern at a time.
const QString DatenMuster = QStringLiteral("*.txt *.rtf");

// For the text output only; a path outside base comes out with leading "..".
QString Relativ(const QDir &base, const QString &path)
{
    return base.relativeFilePath(path);
}

int Run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList rest = args;
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    const std::optional<QString> mp3Wert = OptionWert(rest, QStringLiteral("--mp3"));
    // Unlike a single file, the folder may be left out, so zero or one argument remains valid
    // here.
    if (!mp3Wert || rest.size() > 1 || (!rest.isEmpty() && rest.first().startsWith(u'-'))) {
        err << "Aufruf: tastwerk-cli inhalt [ORDNER] [--mp3 ORDNER] [--json]\n";
        return ExitUsage;
    }
    const QString ordner = rest.isEmpty() ? ProgrammOrdner(QStringLiteral("Trainingstexte")) : rest.first();
    // Also rejects a path that exists but is a file, with the same message.
    if (!QFileInfo(ordner).isDir()) {
        err << "Der Ordner \"" << ordner << "\" wurde nicht gefunden.\n";
        return ExitFailure;
    }
    const QDir base(ordner);
    const QString mp3Ordner = mp3Wert->isEmpty() ? ProgrammOrdner(QStringLiteral("Mp3Texte")) : *mp3Wert;

    QJsonArray kategorien;
    QJsonArray ausgelassen;
    // Collects omitted files from two places, the area files and the training files of each area,
    // into one list in the order they are found.
    auto auslassen = [&](const QString &file, const QString &grund) {
        ausgelassen.append(QJsonObject{{"Filename", file}, {"Grund", grund}});
    };

    // Looks only for the reasons why area files are refused; the areas themselves come from TKat
    // below, which gets the same folder and pattern.
    for (const QString &file : FindMatchingFiles(ordner, KatMuster)) {
        const QString grund = BereichsdateiGrund(file);
        if (!grund.isEmpty())
            auslassen(file, grund);
    }

    const TKat kat(ordner, KatMuster);
    for (int i = 0; i < kat.Count(); ++i) {
        const TKatRec bereich = kat.Get(i);
        // Read afresh for each area, from the folder the area names, with the same audio folder
        // for all.
        const TDaten daten(bereich.Path, DatenMuster, mp3Ordner);
        QJsonArray dateien;
        for (int j = 0; j < daten.Count(); ++j) {
            const TDatenRec d = daten.Get(j);
            QJsonArray mp3Fehlt;
            // Checks each pair of the file for its audio. Pairs are numbered from 1 for the
            // reader, so index 2 is reported as pair 3.
            for (qsizetype p = 0; p < d.Daten.size(); ++p) {
                const QString grund = Mp3Grund(d.Daten.at(p), mp3Ordner);
                if (!grund.isEmpty())
                    mp3Fehlt.append(
                        QJsonObject{{"Paar", int(p + 1)}, {"Name", d.Daten.at(p).Mp3Name}, {"Grund", grund}});
            }
            // Files with missing audio stay in the list and carry the gaps with them; only files
            // that could not be loaded count as omitted.
            dateien.append(QJsonObject{{"Filename", d.Filename},
                                       {"Titel", d.Titel},
                                       {"OriginalCount", d.OriginalCount},
                                       {"Typ", FileTextTypeName(FileTextType(d.Filename))},
                                       {"Paare", int(d.Daten.size())},
                                       {"Mp3Fehlt", mp3Fehlt}});
        }
        // Whatever matches a pattern in the area's folder but is not among the loaded files was
        // left out. This runs once per area, so if two areas share a folder, its omitted files are
        // listed for each.
        for (const QString &muster : DatenMuster.split(u' '))
            for (const QString &file : FindMatchingFiles(bereich.Path, muster))
                if (daten.FindFilename(file) < 0)
                    auslassen(file, TrainingsdateiGrund(file));
        // An area without any training files is kept too, so the text output can say that it is
        // empty.
        kategorien.append(QJsonObject{
            {"Titel", bereich.Titel}, {"Path", bereich.Path}, {"Filename", bereich.Filename}, {"Daten", dateien}});
    }

    // JSON keeps the paths as the classes give them; only the text below shortens them relative to
    // the folder.
    if (json) {
        out << QJsonDocument(QJsonObject{{"Kategorie", kategorien}, {"Ausgelassen", ausgelassen}})
                   .toJson(QJsonDocument::Indented);
        return ExitOk;
    }

    out << "Trainingstexte in " << QDir::toNativeSeparators(base.absolutePath()) << "\n";
    if (kategorien.isEmpty())
        out << "\nEs wurde kein Trainingsbereich gefunden!\n";
    // The text is built from the same arrays as the JSON, so a key changed above must be changed
    // here as well.
    for (const QJsonValue &kv : kategorien) {
        const QJsonObject k = kv.toObject();
        const QJsonArray dateien = k["Daten"].toArray();
        out << "\n"
            << k["Titel"].toString() << "  (" << Relativ(base, k["Filename"].toString()) << ", Ordner "
            << Relativ(base, k["Path"].toString()) << "/, " << dateien.size() << " Dateien)\n";
        if (dateien.isEmpty())
            out << "  Es wurde keine Trainingsdatei gefunden!\n";
        for (const QJsonValue &dv : dateien) {
            const QJsonObject d = dv.toObject();
            out << "  " << d["Titel"].toString() << "\n    " << Relativ(base, d["Filename"].toString()) << ": "
                << d["Paare"].toInt() << " Zeilenpaare, " << d["OriginalCount"].toInt() << " Anschläge, "
                << d["Typ"].toString() << "\n";
            // One line for each pair without audio, placed under its own file.
            for (const QJsonValue &fv : d["Mp3Fehlt"].toArray())
                out << "    Audiodatei fehlt (Zeilenpaar " << fv.toObject()["Paar"].toInt()
                    << "): " << fv.toObject()["Grund"].toString() << "\n";
        }
    }
    // The heading appears only if something was left out.
    if (!ausgelassen.isEmpty()) {
        out << "\nAusgelassen:\n";
        for (const QJsonValue &av : ausgelassen) {
            const QJsonObject a = av.toObject();
            out << "  " << Relativ(base, a["Filename"].toString()) << ": " << a["Grund"].toString() << "\n";
        }
    }
    // Omitted files, missing audio and even a folder without areas still end with 0; only wrong
    // use or a missing folder gives another code.
    return ExitOk;
}

// Puts the command into the registry before main runs. The help text describes the search rules
// for users, so a change to them belongs here too.
const bool registered = CliRegistry::Add({
    QStringLiteral("inhalt"),
    QStringLiteral("inhalt [ORDNER] [--mp3 ORDNER] [--json]"),
    QStringLiteral("Trainingsbereiche und -dateien, die Tastwerk anbietet"),
    QStringLiteral("Zeigt, was Tastwerk aus einem Ordner mit Trainingstexten anbietet: die Trainingsbereiche\n"
                   "(*.kat) in der Reihenfolge des Programms und darin die Trainingsdateien (*.txt, *.rtf) mit\n"
                   "Titel, Zahl der Zeilenpaare, Anschlägen und erkannter Kodierung. Audiodateien, die\n"
                   "nicht gefunden werden, stehen bei ihrer Datei; Dateien, die Tastwerk auslässt, stehen\n"
                   "am Ende, jeweils mit dem Grund. Ordner und Dateien werden wie unter Windows gesucht:\n"
                   "\\ trennt Ordner, und die Groß- und Kleinschreibung zählt nicht, solange nur ein\n"
                   "Eintrag passt; \"..\" führt nicht aus dem Ordner hinaus.\n\n"
                   "  ORDNER         Ordner mit den *.kat-Dateien (Vorgabe: Trainingstexte neben dem Programm)\n"
                   "  --mp3 ORDNER   Ordner der Audiodateien (Vorgabe: Mp3Texte neben dem Programm)\n"
                   "  --json         Ausgabe als JSON"),
    Run,
});

} // namespace
