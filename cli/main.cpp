// tastwerk-cli: the trainer's and the converter's core from the shell.
#include "CliCommand.h"
#include "KwAtomicFile.h"

#include <QCoreApplication>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

// All() hands out the one list as const; the cast is allowed because the list object itself is not
// const. Sorting after each insertion keeps the names ascending for main and PrintOverview. The
// push may move the elements, so a reference to an element must not be kept across a call.
bool CliRegistry::Add(const CliCommand &command)
{
    auto &list = const_cast<std::vector<CliCommand> &>(All());
    list.push_back(command);
    std::sort(list.begin(), list.end(), [](const CliCommand &a, const CliCommand &b) { return a.Name < b.Name; });
    return true;
}

const std::vector<CliCommand> &CliRegistry::All()
{
    // Built on the first call, so commands can be added from static initialisers whatever the
    // order of the translation units.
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

namespace {

// Standard output straight to its descriptor, keeping the system's reason of the first
// failed write, which a later call could otherwise overwrite before it is reported.
class TStandardausgabe : public QIODevice
{
public:
    TStandardausgabe() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    int Fehler() const { return FErrno; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // A short write goes on from the first unsent byte, and an interrupted one is repeated. A
    // write of 0 bytes counts as EIO, because errno is not set then.
    qint64 writeData(const char *data, qint64 size) override
    {
        for (qint64 fertig = 0; fertig < size;) {
            const ssize_t n = ::write(STDOUT_FILENO, data + fertig, size_t(size - fertig));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (FErrno == 0)
                    FErrno = n < 0 ? errno : EIO;
                return -1;
            }
            fertig += n;
        }
        return size;
    }

private:
    int FErrno = 0;
};

// Output that did not arrive (a full disk, /dev/full) is a failure too.
int AusgabePruefen(int rc, QTextStream &out, QTextStream &err)
{
    // The stream holds text back until it is flushed; without this a full disk could go unnoticed
    // at this point.
    out.flush();
    // The cast needs out to sit on a TStandardausgabe, as main sets it up.
    const int e = static_cast<TStandardausgabe *>(out.device())->Fehler();
    if (out.status() == QTextStream::Ok && e == 0)
        return rc;
    err << "Die Ausgabe kann nicht geschrieben werden: " << SystemFehlerText(e ? e : EIO) << '\n';
    err.flush();
    // A failed command keeps its own code; a success turns into ExitFailure.
    return rc == ExitOk ? ExitFailure : rc;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TStandardausgabe standardausgabe;
    // Declared after its device, so that the stream is destroyed first and its last flush still
    // finds the device.
    QTextStream out(&standardausgabe);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h" || args.first() == u"hilfe") {
        PrintOverview(out);
        return AusgabePruefen(args.isEmpty() ? ExitUsage : ExitOk, out, err);
    }
    const QString name = args.takeFirst();
    for (const CliCommand &c : CliRegistry::All()) {
        if (c.Name != name)
            continue;
        // Help wins wherever it stands among the arguments, and Run is not called then.
        if (args.contains(u"--help") || args.contains(u"-h")) {
            out << "Aufruf: tastwerk-cli " << c.Usage << "\n\n" << c.Help << '\n';
            return AusgabePruefen(ExitOk, out, err);
        }
        return AusgabePruefen(c.Run(args, out, err), out, err);
    }
    err << "Unbekannter Befehl: " << name << '\n';
    PrintOverview(err);
    return ExitUsage;
}
