// tastwerk-cli buchstabieren TEXT [--datei DATEI]
#include "BuchstabierenC.h"
#include "CliCommand.h"
#include "CliEingabe.h"

namespace {

int Run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // A copy, because OptionMitWert takes the option and its value out of the list; what remains
    // must be the text alone.
    QStringList args = arguments;
    bool fehlerS = false;
    const auto datei = OptionMitWert(args, QStringLiteral("--datei"), fehlerS);
    QString text;
    // A missing value for --datei arrives here through fehlerS. EingabeText has already written
    // the reason to err, so only its code is passed on.
    if (const int rc = EingabeText(
            args, fehlerS, datei, QStringLiteral("Aufruf: tastwerk-cli buchstabieren TEXT|--datei DATEI\n"), err, text);
        rc != ExitOk)
        return rc;
    out << GetBuchstabierenText(text) << '\n';
    return ExitOk;
}

// Initialising this constant registers the command before main runs; the value itself is not
// needed.
const bool registered = CliRegistry::Add({
    QStringLiteral("buchstabieren"),
    QStringLiteral("buchstabieren TEXT"),
    QStringLiteral("Text so ausgeben, wie Tastwerk ihn buchstabiert"),
    QStringLiteral("Buchstabiert TEXT mit der Buchstabiertafel von Tastwerk (Anton, Berta, ...).\n"
                   "Gleiche Zeichen hintereinander werden gezählt: \"Hallo\" wird zu\n"
                   "\"Heinrich Anton 2 Ludwig Otto\". \\n im TEXT steht für einen Zeilenwechsel.\n\n"
                   "  --datei DATEI   den Text aus DATEI lesen statt aus TEXT"),
    Run,
});

} // namespace
