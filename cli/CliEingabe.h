#pragma once
// The text a speech command works on: one argument with \n for line breaks, or --datei DATEI.
#include "CliCommand.h"
#include "KwTextFile.h"

#include <optional>

// "\n" becomes a line break and "\\" a backslash; any other backslash stays as it is.
inline QString ZeilenumbruecheAufloesen(const QString &arg)
{
    QString r;
    r.reserve(arg.size());
    for (qsizetype i = 0; i < arg.size(); ++i) {
        if (arg[i] == u'\\' && i + 1 < arg.size() && (arg[i + 1] == u'n' || arg[i + 1] == u'\\')) {
            r += arg[i + 1] == u'n' ? QChar(u'\n') : QChar(u'\\');
            ++i;
        } else {
            r += arg[i];
        }
    }
    return r;
}

// Takes "--name WERT" out of args. Empty optional when absent; sets fehlerS when the value is missing.
inline std::optional<QString> OptionMitWert(QStringList &args, const QString &name, bool &fehlerS)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return std::nullopt;
    if (i + 1 >= args.size()) {
        fehlerS = true;
        return std::nullopt;
    }
    const QString wert = args.at(i + 1);
    args.remove(i, 2);
    return wert;
}

// The input text from what is left of args. Returns ExitOk, or the exit code to end with after
// the reason has gone to err (aufruf on wrong use).
inline int EingabeText(QStringList &args, bool optionFehlerS, const std::optional<QString> &datei,
                       const QString &aufruf, QTextStream &err, QString &text)
{
    if (optionFehlerS || args.size() != (datei ? 0 : 1)) {
        err << aufruf;
        return ExitUsage;
    }
    if (!datei) {
        text = ZeilenumbruecheAufloesen(args.first());
        return ExitOk;
    }
    try {
        text = LoadTextFromFile(*datei);
    } catch (const ETextFileError &e) {
        err << *datei << ": " << e.message() << '\n';
        return ExitFailure;
    }
    return ExitOk;
}
