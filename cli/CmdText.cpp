// tastwerk-cli text DATEI [--typ]
#include "CliCommand.h"
#include "KwTextFile.h"

namespace {

// Prints the text of one file or, with --typ, only its detected type; a single LoadTextFromFile
// call delivers both, and its ETextFileError becomes a message on err and ExitFailure, with
// nothing written to out.
int Run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList files = args;
    const bool onlyType = files.removeAll(QStringLiteral("--typ")) > 0;
    // Once the flag is removed, exactly one entry must remain, so a second name or an unknown
    // option next to the name gives the usage line.
    if (files.size() != 1) {
        err << "Aufruf: tastwerk-cli text DATEI [--typ]\n";
        return ExitUsage;
    }
    try {
        TFileTextType type;
        const QString text = LoadTextFromFile(files.first(), type);
        if (onlyType)
            out << FileTextTypeName(type) << '\n';
        else
            out << text;
    } catch (const ETextFileError &e) {
        err << files.first() << ": " << e.message() << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

const bool registered = CliRegistry::Add({
    QStringLiteral("text"),
    QStringLiteral("text DATEI [--typ]"),
    QStringLiteral("Text einer Datei so, wie Tastwerk ihn liest (UTF-8)"),
    QStringLiteral("Liest DATEI mit der automatischen Erkennung der Kodierung (ANSI, UTF-8, UTF-16, RTF)\n"
                   "und schreibt den Text als UTF-8 auf die Standardausgabe.\n\n"
                   "  --typ   nur die erkannte Art ausgeben (z. B. fttUtf8)"),
    Run,
});

} // namespace
