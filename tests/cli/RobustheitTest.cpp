// tastwerk-cli against hostile surroundings: its output is its input, standard output is
// full, the input is a FIFO, a folder or unreadable, the disk fills up while writing.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using tw::test::readFile;
using tw::test::writeFile;

// What a test needs to know about one run: exit code, error output and whether it ended by itself.
// A hang and a crash both give Code -1, and only FertigS tells them apart.
struct TLauf
{
    int Code = -1;
    QString Fehler;
    bool FertigS = false;
};

// Runs the command; one that is still running after a minute is killed (FertigS false).
TLauf Starten(const QStringList &args, const std::function<void(QProcess &)> &vorher = {})
{
    // vorher gets the process before it starts, because redirected streams and the child modifier
    // only take effect at the start.
    QProcess p;
    if (vorher)
        vorher(p);
    p.start(tw::test::binDir() + QStringLiteral("/tastwerk-cli"), args);
    if (!p.waitForStarted(30000))
        return {};
    // Closes the child's standard input, so that a command reading from it meets the end at once
    // and does not wait for the whole minute.
    p.closeWriteChannel();
    TLauf l;
    // False here means a hang, which the FIFO and device tests look for.
    l.FertigS = p.waitForFinished(60000);
    if (!l.FertigS) {
        // The second wait lets the killed process end, so that its exit status and error output
        // are final when they are read below.
        p.kill();
        p.waitForFinished(10000);
    }
    l.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    l.Fehler = QString::fromUtf8(p.readAllStandardError());
    return l;
}

// One round is 44 bytes in UTF-8, so 2000 rounds give 88,000 bytes. The umlauts take two bytes
// each there, which makes the UTF-8 and ANSI forms differ.
const QByteArray Quelle = QStringLiteral("Titel\r\nÜbung mit einigen Wörtern\r\nÜbung\r\n").toUtf8().repeated(2000);

TEST(CliRobustheit, AusgabeIstDieEingabe)
{
    QTemporaryDir dir;
    const QString ein = writeFile(dir, "ein.txt", Quelle);
    // The symbolic link and the hard link are further names of the same file. A comparison of path
    // strings misses both, and resolving links still misses the hard one.
    ASSERT_TRUE(QFile::link(ein, dir.filePath("verweis.txt")));
    ASSERT_EQ(::link(QFile::encodeName(ein).constData(), QFile::encodeName(dir.filePath("hart.txt")).constData()), 0);
    const QString auch[] = {ein, dir.path() + "/./ein.txt", dir.filePath("verweis.txt"), dir.filePath("hart.txt")};
    // Four names, two formats and two settings for --verdoppeln make 16 runs, each starting from
    // the untouched input.
    for (const QString &aus : auch) {
        for (const char *format : {"utf8", "ansi"}) {
            for (bool doppeltS : {false, true}) {
                QStringList args{"umwandeln", "--breite", "20", "--titel", "T", "--format", format, ein, aus};
                // Goes in right behind the command word, so that the last two arguments stay input
                // and output.
                if (doppeltS)
                    args.insert(1, "--verdoppeln");
                const TLauf l = Starten(args);
                EXPECT_EQ(l.Code, 2) << args.join(' ').toStdString();
                EXPECT_TRUE(l.Fehler.contains("dieselbe Datei wie die Eingabe")) << l.Fehler.toStdString();
                // The refusal has to come before the output is opened for writing; otherwise the
                // input would already be cut to nothing when the message appears.
                EXPECT_EQ(readFile(ein), Quelle) << args.join(' ').toStdString();
            }
        }
    }
    // Standard input that is the output file.
    const TLauf l = Starten({"umwandeln", "--breite", "20", "--titel", "T", "-", ein},
                            [&](QProcess &p) { p.setStandardInputFile(ein); });
    // "-" carries no path, so the clash can only be noticed from the opened standard input itself.
    EXPECT_EQ(l.Code, 2);
    EXPECT_EQ(readFile(ein), Quelle);
}

TEST(CliRobustheit, VolleStandardausgabe)
{
    QTemporaryDir dir;
    const QString datei = writeFile(dir, "Basis/eins.txt", Quelle);
    // Gives inhalt a category to list, with the lesson from above inside it.
    writeFile(dir, "basis.kat", "0 Basis\r\n1 Basis\r\n");
    // Different ways of writing to standard output, among them short texts, JSON, and converted or
    // generated files sent to "-".
    const QStringList faelle[] = {
        {"text", datei},
        {"text", "--typ", datei},
        {"sprechen", "Hallo Welt"},
        {"buchstabieren", "Hallo"},
        {"datei", datei},
        {"datei", "--json", datei},
        {"inhalt", dir.path()},
        {"umwandeln", "--breite", "20", "--titel", "T", datei, "-"},
        {"uebung", "--tasten", "e", "-"},
        {"--help"},
    };
    for (const QStringList &args : faelle) {
        // /dev/full opens normally and refuses each write with "no space left". Short output may
        // sit in a buffer until the end, so the error can show up as late as the final flush.
        const TLauf l = Starten(args, [](QProcess &p) { p.setStandardOutputFile(QStringLiteral("/dev/full")); });
        // A lost output must not look like success, even where all the work before it went well.
        EXPECT_EQ(l.Code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(l.Fehler.contains("Auf dem Datenträger ist kein Platz mehr frei.")) << l.Fehler.toStdString();
    }
}

TEST(CliRobustheit, EingabeKeineLesbareDatei)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.txt");
    // No one ever writes to this FIFO, so a plain open for reading would block for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString gesperrt = writeFile(dir, "gesperrt.txt", Quelle);
    // Leaves only write permission, so reading fails although the file exists.
    ASSERT_TRUE(QFile::setPermissions(gesperrt, QFileDevice::WriteOwner));
    // Pairs each kind of unusable input with the reason the user has to see. /dev/zero stands for
    // input that never ends.
    const struct
    {
        QString datei;
        const char *meldung;
    } arten[] = {
        {dir.filePath("fehlt.txt"), "Die Datei gibt es nicht."},
        {dir.path(), "Das ist ein Ordner, keine Datei."},
        {fifo, "Das ist keine gewöhnliche Datei"},
        {QStringLiteral("/dev/zero"), "Das ist keine gewöhnliche Datei"},
        {gesperrt, "Dir fehlt die Berechtigung, die Datei zu lesen."},
    };
    for (const auto &a : arten) {
        if (a.datei == gesperrt && ::geteuid() == 0)
            continue; // root reads it anyway
        // A FIFO or a device must not block any command that reads a file.
        const QStringList befehle[] = {
            {"text", a.datei},
            {"sprechen", "--datei", a.datei},
            {"buchstabieren", "--datei", a.datei},
            {"umwandeln", "--breite", "20", "--titel", "T", a.datei, dir.filePath("aus.txt")},
            {"uebung", "--tasten", "e", "--woerter", a.datei, dir.filePath("aus.txt")},
        };
        // Each of these commands must give the same reason for the same input.
        for (const QStringList &args : befehle) {
            const TLauf l = Starten(args);
            // Stops the test at the first hang, as each further one would cost another minute.
            ASSERT_TRUE(l.FertigS) << args.join(' ').toStdString() << " hängt";
            EXPECT_EQ(l.Code, 1) << args.join(' ').toStdString();
            EXPECT_TRUE(l.Fehler.contains(QString::fromUtf8(a.meldung))) << l.Fehler.toStdString();
            // The message must not show this internal name to the user.
            EXPECT_FALSE(l.Fehler.contains("FileTextType")) << l.Fehler.toStdString();
        }
        // datei is held only to ending in time with code 1; its wording is not compared here.
        const TLauf d = Starten({"datei", a.datei});
        ASSERT_TRUE(d.FertigS) << "datei " << a.datei.toStdString() << " hängt";
        EXPECT_EQ(d.Code, 1);
    }
    // Two of the commands name aus.txt as their output. Unusable input must be noticed without
    // leaving an empty or partial file there.
    EXPECT_FALSE(QFile::exists(dir.filePath("aus.txt")));
}

// A disk that fills up while the output is written (a file-size limit stands in for it):
// the old output stays, the reason is named, nothing is left behind.
TEST(CliRobustheit, VolleFestplatteLaesstAlteDatei)
{
    QTemporaryDir dir;
    // 20 times 88,000 bytes is 1,760,000, far above the limit of 262,144 set below.
    const QString ein = writeFile(dir, "ein.txt", Quelle.repeated(20));
    const QString aus = writeFile(dir, "aus.txt", "alte Ausgabe\r\n");
    const auto begrenzt = [](QProcess &p) {
        // Runs in the child between fork and exec, so the limit does not touch the test process.
        // By default SIGXFSZ would end the program; ignored, the write fails with an error that
        // the program can report. The ignored signal and the limit both survive the exec.
        p.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit grenze{256 * 1024, 256 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &grenze);
        });
    };
    for (const char *format : {"utf8", "ansi", "unicode", "rtf"}) {
        const TLauf l =
            Starten({"umwandeln", "--breite", "20", "--titel", "T", "--format", format, ein, aus}, begrenzt);
        EXPECT_EQ(l.Code, 1) << format;
        EXPECT_TRUE(l.Fehler.contains("Die Datei wird größer, als der Datenträger oder das System erlaubt."))
            << format << ": " << l.Fehler.toStdString();
        EXPECT_EQ(readFile(aus), "alte Ausgabe\r\n") << format;
        // Only ein.txt and aus.txt may remain. Hidden files are counted too, so a temporary file
        // with a leading dot is found as well.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << format;
    }
}

} // namespace
