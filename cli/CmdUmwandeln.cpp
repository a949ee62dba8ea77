// tastwerk-cli umwandeln --breite N --titel TEXT [--verdoppeln] [--format F] EINGABE AUSGABE
#include "CliCommand.h"
#include "KwTextFile.h"
#include "Utf8Umwandler.h"
#include "Zeilenkonverter.h"

#include "KwAtomicFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Converts a text into a training file with a title and a given line width, on one of two ways.
// Run checks the call first, including that input and output are not the same file. Stroemen
// handles UTF-8 files that stay UTF-8, block by block; for everything else, and when Stroemen
// gives up, EingabeLesen loads the whole text, which is converted as a QString and written by
// AusgabeSchreiben. Read and write errors are kept apart so that the message names the right file.
const QString Aufruf =
    QStringLiteral("umwandeln --breite N --titel TEXT [--verdoppeln] [--format rtf|ansi|utf8|unicode] EINGABE AUSGABE");

struct TFormat
{
    const char16_t *Name;
    TFileTextType Typ;
};
// The names accepted by --format; Run searches this array and takes the end pointer as an unknown
// name.
constexpr TFormat Formate[] = {{u"rtf", fttRtf}, {u"ansi", fttAnsi}, {u"utf8", fttUtf8}, {u"unicode", fttUnicode}};

int Nutzungsfehler(QTextStream &err, const QString &text)
{
    err << text << "\nAufruf: tastwerk-cli " << Aufruf << '\n';
    return ExitUsage;
}

// Standard input goes through a temporary file, so that it is read exactly as a file would be.
QString EingabeLesen(const QString &name)
{
    if (name != u"-")
        return LoadTextFromFile(name);
    QFile ein;
    QTemporaryFile temp;
    if (!ein.open(stdin, QIODevice::ReadOnly) || !temp.open())
        throw ETextFileError(QStringLiteral("Die Standardeingabe kann nicht gelesen werden."));
    // Copies in blocks of 65536 bytes. The buffer may start uninitialised, since only the n bytes
    // just read are written on.
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (qint64 n; (n = ein.read(block.data(), block.size())) > 0;) {
        // errno is cleared so that an old value is not reported as the cause; if the failed write
        // sets none, EIO is used instead.
        errno = 0;
        // Flushing after each block brings a full disk to light here, where it can still be
        // reported, and not when the file is closed.
        if (temp.write(block.constData(), n) != n || !temp.flush())
            throw ETextFileError(QStringLiteral("Die Standardeingabe kann nicht zwischengespeichert werden: ") +
                                 SystemFehlerText(errno ? errno : EIO));
    }
    // Closing does not delete a QTemporaryFile; it exists until temp is destroyed, which happens
    // after the load in the return statement has finished.
    temp.close();
    return LoadTextFromFile(temp.fileName());
}

void AusgabeSchreiben(const QString &name, const QString &text, TFileTextType typ)
{
    const TRtfFont schrift{QStringLiteral("Arial"), 12};
    if (name != u"-") {
        SaveTextToFile(name, text, typ, schrift);
        return;
    }
    // SaveTextToFile needs a file name, so text for standard output is first saved in a temporary
    // folder and then copied. The folder and its content go away with ordner, also when an
    // exception is thrown.
    QTemporaryDir ordner;
    if (!ordner.isValid())
        throw ETextFileError(QStringLiteral("Es kann kein temporärer Ordner angelegt werden."));
    const QString zwischen = ordner.filePath(QStringLiteral("ausgabe"));
    SaveTextToFile(zwischen, text, typ, schrift);
    QFile temp(zwischen);
    if (!temp.open(QIODevice::ReadOnly))
        throw ETextFileError(QStringLiteral("Die Zwischendatei kann nicht gelesen werden."));
    // Text still waiting in the stdio buffer must go out first, because the loop below writes to
    // the descriptor directly and would overtake it.
    std::fflush(stdout);
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (qint64 n; (n = temp.read(block.data(), block.size())) > 0;) {
        // write may accept fewer bytes than offered, for instance on a pipe. If it takes 4096 of
        // 65536, the next call starts at offset 4096 with 61440 bytes left.
        for (qint64 fertig = 0; fertig < n;) {
            const ssize_t w = ::write(STDOUT_FILENO, block.constData() + fertig, size_t(n - fertig));
            // A signal interrupted the call before anything was written, so the same piece is
            // tried again.
            if (w < 0 && errno == EINTR)
                continue;
            // A return of 0 sets no errno, hence EIO; without this case the loop would not
            // advance.
            if (w <= 0)
                throw ETextFileError(SystemFehlerText(w < 0 ? errno : EIO));
            fertig += w;
        }
    }
}

// The same file as EINGABE ("-": standard input), also by another path, a link or a
// hard link: writing it would destroy the text while it is being read.
bool DieselbeDatei(const QString &eingabe, const QString &ausgabe)
{
    struct stat ein, aus;
    // If the output cannot be looked up, which is the normal case for a new file, there is nothing
    // to compare.
    if (::stat(QFile::encodeName(ausgabe).constData(), &aus) != 0)
        return false;
    const int rc = eingabe == u"-" ? ::fstat(STDIN_FILENO, &ein) : ::stat(QFile::encodeName(eingabe).constData(), &ein);
    // An inode number is unique only within its device, so both must match. If the input cannot be
    // looked up the answer is false, and the later attempt to read it reports the error.
    return rc == 0 && ein.st_dev == aus.st_dev && ein.st_ino == aus.st_ino;
}

// The outcomes of Stroemen that are not errors: output written, no text to convert, or a text that
// must take the way through QString.
enum class TStrom { Fertig, Leer, Unmoeglich };

// A type of its own, because reading and writing both report ETextFileError and Run could not tell
// from that which file to name.
struct TSchreibfehler
{
    QString Text;
};

// UTF-8 to UTF-8 file to file, the common case of large texts: converted block by
// block without decoding, checked on the way, with the same bytes as the way
// through QString. The output goes to a temporary file beside AUSGABE, created with
// the first finished line, which replaces AUSGABE only when all is written; it is
// dropped when the text has to take the other way after all.
TStrom Stroemen(const QString &eingabe, const QString &ausgabe, int breite, const QString &titel, bool verdoppelnS)
{
    TUtf8Umwandler umwandler(breite, titel, verdoppelnS);
    std::unique_ptr<TTextFileWriter> schreiber;
    QString schreibfehler;
    // Creates the writer with the first bytes that arrive. A write error is stored and answered
    // with false, which the read callback passes on to stop reading; it is thrown only after the
    // abort check.
    auto weiter = [&](QByteArrayView bytes) {
        if (bytes.isEmpty())
            return true;
        try {
            if (!schreiber)
                schreiber = std::make_unique<TTextFileWriter>(ausgabe);
            schreiber->Write(bytes);
            return true;
        } catch (const ETextFileError &e) {
            schreibfehler = e.message();
            return false;
        }
    };
    ReadFileBlocks(eingabe, [&](const char *data, qsizetype n) {
        if (!umwandler.Verarbeiten(data, n))
            return false;
        const bool okS = weiter(umwandler.Fertig());
        // The finished bytes are discarded only after weiter has written them; the other order
        // would lose them.
        umwandler.FertigVerwerfen();
        return okS;
    });
    // Beenden comes before the question about an abort, so that an abort found while finishing
    // counts too. After a write error the remainder is of no use and is not requested.
    const QByteArray rest = schreibfehler.isEmpty() ? umwandler.Beenden() : QByteArray();
    if (umwandler.Abbruch() != TUtf8Umwandler::KeinAbbruch) {
        schreiber.reset(); // drops the temporary file; AUSGABE was never touched
        return TStrom::Unmoeglich;
    }
    // Close runs only when the remainder was written and a writer exists. A text that yields no
    // bytes creates no writer, so AUSGABE stays as it was.
    if (schreibfehler.isEmpty() && weiter(rest) && schreiber) {
        try {
            schreiber->Close();
        } catch (const ETextFileError &e) {
            schreibfehler = e.message();
        }
    }
    if (!schreibfehler.isEmpty())
        throw TSchreibfehler{schreibfehler};
    return umwandler.LeerS() ? TStrom::Leer : TStrom::Fertig;
}

int Run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString breiteText, titel;
    bool breiteS = false, titelS = false, verdoppelnS = false;
    TFileTextType typ = fttUtf8;
    QStringList dateien;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Tells whether a value can follow; it has to be computed before the option branch moves i
        // on.
        const bool wertS = i + 1 < args.size();
        if (a == u"--verdoppeln") {
            verdoppelnS = true;
        } else if (a == u"--breite" || a == u"--titel" || a == u"--format") {
            if (!wertS)
                return Nutzungsfehler(err, QStringLiteral("Nach %1 fehlt ein Wert.").arg(a));
            const QString &wert = args[++i];
            if (a == u"--breite") {
                breiteText = wert;
                breiteS = true;
            } else if (a == u"--titel") {
                titel = wert;
                titelS = true;
            } else {
                const auto *f = std::find_if(std::begin(Formate), std::end(Formate),
                                             [&](const TFormat &f) { return wert == QStringView(f.Name); });
                if (f == std::end(Formate))
                    return Nutzungsfehler(
                        err, QStringLiteral("Unbekanntes Format „%1“ (rtf, ansi, utf8 oder unicode).").arg(wert));
                typ = f->Typ;
            }
        } else if (a.startsWith(u"--")) {
            return Nutzungsfehler(err, QStringLiteral("Unbekannte Option: %1").arg(a));
        } else {
            dateien << a;
        }
    }
    // The two flags record that the option was given, so an empty title gets its own message below
    // and not the one about missing arguments.
    if (!breiteS || !titelS || dateien.size() != 2)
        return Nutzungsfehler(err, QStringLiteral("Es fehlen Angaben."));
    const std::optional<int> breite = ZeilenbreiteAuswerten(breiteText);
    if (!breite)
        return Nutzungsfehler(err, QStringLiteral("Ungültige Zeilenbreite „%1“ (5 bis 999).").arg(breiteText));
    // Trimming comes before the checks, so a title that trimming leaves empty is rejected as
    // empty.
    titel = SteuerzeichenTrimmen(titel);
    if (titel.isEmpty())
        return Nutzungsfehler(err, QStringLiteral("Der Titel ist leer."));
    // The title is the first line of the training file; a line break inside it would turn its rest
    // into exercise text.
    if (titel.contains(u'\r') || titel.contains(u'\n'))
        return Nutzungsfehler(err, QStringLiteral("Der Titel darf keinen Zeilenwechsel enthalten."));

    // This must be settled before either way begins to write. Standard output has no name to look
    // up and is left out.
    if (dateien[1] != u"-" && DieselbeDatei(dateien[0], dateien[1])) {
        err << QStringLiteral("%1 ist dieselbe Datei wie die Eingabe %2; sie würde beim Umwandeln zerstört. "
                              "Wähle eine andere Ausgabedatei.\n")
                   .arg(dateien[1], dateien[0]);
        return ExitUsage;
    }

    const auto leer = [&] {
        err << QStringLiteral("%1 enthält keinen Text zum Umwandeln.\n").arg(dateien[0]);
        return ExitFailure;
    };
    // The block way needs a named file at both ends, UTF-8 as the target and a sample that looks
    // like UTF-8; any other combination goes straight to the way through QString.
    if (typ == fttUtf8 && dateien[0] != u"-" && dateien[1] != u"-" && FileTextTypeFromSample(dateien[0]) == fttUtf8) {
        try {
            switch (Stroemen(dateien[0], dateien[1], *breite, titel, verdoppelnS)) {
            case TStrom::Fertig:
                return ExitOk;
            case TStrom::Leer:
                return leer();
            // Leaves the switch without returning, so the code below reads the input again from
            // the start.
            case TStrom::Unmoeglich:
                break;
            }
        } catch (const ETextFileError &e) {
            err << QStringLiteral("%1 kann nicht gelesen werden: %2\n").arg(dateien[0], e.message());
            return ExitFailure;
        } catch (const TSchreibfehler &f) {
            err << QStringLiteral("%1 kann nicht geschrieben werden: %2\n").arg(dateien[1], f.Text);
            return ExitFailure;
        }
    }

    QString text;
    try {
        text = EingabeLesen(dateien[0]);
    } catch (const ETextFileError &e) {
        err << QStringLiteral("%1 kann nicht gelesen werden: %2\n").arg(dateien[0], e.message());
        return ExitFailure;
    }
    // An empty result means that there was nothing to convert; it is reported before AUSGABE is
    // opened or replaced.
    const QString ergebnis = ZeilenUmwandelnText(SonderzeichenErsetzen(std::move(text)), *breite, titel, verdoppelnS);
    if (ergebnis.isEmpty())
        return leer();
    try {
        // With "-" the text goes past this stream directly to the descriptor, so whatever out
        // still holds is sent first to keep the order.
        out.flush();
        AusgabeSchreiben(dateien[1], ergebnis, typ);
    } catch (const ETextFileError &e) {
        err << QStringLiteral("%1 kann nicht geschrieben werden: %2\n").arg(dateien[1], e.message());
        return ExitFailure;
    }
    return ExitOk;
}

// Aufruf is defined above and therefore already initialised when this entry copies it.
const bool registered = CliRegistry::Add({
    QStringLiteral("umwandeln"),
    Aufruf,
    QStringLiteral("Text in eine Trainingsdatei umwandeln, wie es der Tastwandler tut"),
    QStringLiteral("Liest EINGABE (RTF, ANSI, UTF-8 oder UTF-16, die Art wird erkannt), ersetzt „ “ und …,\n"
                   "bricht den Text in Zeilen von höchstens N Zeichen um und schreibt den Titel und die\n"
                   "Zeilen nach AUSGABE. \"-\" steht für die Standardeingabe oder -ausgabe.\n\n"
                   "  --breite N     Zeichen pro Zeile (5-999); wie im Tastwandler zählen nur die ersten\n"
                   "                 drei Zeichen, kleinere Werte werden zu 5\n"
                   "  --titel TEXT   Titel der Trainingsdatei (erste Zeile)\n"
                   "  --verdoppeln   jede Zeile zweimal hintereinander schreiben\n"
                   "  --format F     rtf, ansi, utf8 (Vorgabe) oder unicode (UTF-16 mit FF FE)\n\n"
                   "AUSGABE wird erst am Ende ersetzt: bricht etwas ab, bleibt die alte Datei erhalten.\n\n"
                   "Rückgabewert: 0 bei Erfolg, 1 wenn EINGABE nicht gelesen oder AUSGABE nicht\n"
                   "geschrieben werden kann, 2 bei falschem Aufruf (z. B. ungültige Breite, leerer Titel,\n"
                   "AUSGABE ist dieselbe Datei wie EINGABE)."),
    Run,
});

} // namespace
