// tastwerk-cli: the trainer's and the converter's core from the shell.
#include "CliCommand.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

bool CliRegistry::Add(const CliCommand &command)
{
    auto &list = const_cast<std::vector<CliCommand> &>(All());
    list.push_back(command);
    std::sort(list.begin(), list.end(), [](const CliCommand &a, const CliCommand &b) { return a.Name < b.Name; });
    return true;
}

const std::vector<CliCommand> &CliRegistry::All()
{
    static std::vector<CliCommand> list;
    return list;
}

static void PrintOverview(QTextStream &out)
{
    out << "Aufruf: tastwerk-cli BEFEHL [OPTIONEN]\n\n"
           "Werkzeug für Lehrkräfte, die Trainingstexte für Tastwerk vorbereiten.\n\n"
           "Befehle:\n";
    for (const CliCommand &c : CliRegistry::All())
        out << "  " << c.Usage.leftJustified(44) << ' ' << c.Summary << '\n';
    out << "\n\"tastwerk-cli BEFEHL --help\" zeigt die Hilfe zu einem Befehl.\n";
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h" || args.first() == u"hilfe") {
        PrintOverview(out);
        return args.isEmpty() ? ExitUsage : ExitOk;
    }
    const QString name = args.takeFirst();
    for (const CliCommand &c : CliRegistry::All()) {
        if (c.Name != name)
            continue;
        if (args.contains(u"--help") || args.contains(u"-h")) {
            out << "Aufruf: tastwerk-cli " << c.Usage << "\n\n" << c.Help << '\n';
            return ExitOk;
        }
        return c.Run(args, out, err);
    }
    err << "Unbekannter Befehl: " << name << '\n';
    PrintOverview(err);
    return ExitUsage;
}
