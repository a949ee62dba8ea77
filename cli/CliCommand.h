#pragma once
// Sub-commands of tastwerk-cli register themselves here, one file per command.
#include <QStringList>
#include <QTextStream>
#include <vector>

struct CliCommand
{
    QString Name;
    QString Usage;   // one line for the overview, e.g. "text DATEI [--typ]"
    QString Summary; // German, one line
    QString Help;    // German, shown by "tastwerk-cli NAME --help"
    int (*Run)(const QStringList &args, QTextStream &out, QTextStream &err);
};

class CliRegistry
{
public:
    static bool Add(const CliCommand &command);
    static const std::vector<CliCommand> &All();
};

// Exit codes shared by the commands.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
