/*
 * Runs the uebung command of tastwerk-cli and checks the drill it writes as well as the bad input
 * it refuses. Uebung adds the command word, waits for the process and returns code and streams as
 * an Ergebnis. The first test reads the written file back through TDatei and then compares its
 * bytes with a second run that writes to standard output. The second test goes through a table of
 * wrong calls, where code 2 stands for a wrong command line and 1 for a file that cannot be read
 * or written.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "DateiC.h"
#include "TestSupport.h"

namespace {

// exitCode remains -1 after a timeout or a crash, which none of the expected codes match.
struct Ergebnis
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Callers pass only what follows the command word. A run that does not end within a minute returns
// the untouched default.
Ergebnis Uebung(const QStringList &args)
{
    QProcess p;
    p.start(tw::test::binDir() + QStringLiteral("/tastwerk-cli"), QStringList{QStringLiteral("uebung")} + args);
    Ergebnis r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

TEST(CliUebung, WritesATrainingFileThatReadsBackTheSameEachTime)
{
    QTemporaryDir dir;
    // Nine words, seven of them with an e.
    const QString liste = tw::test::writeFile(dir, QStringLiteral("liste.txt"),
                                              "# Tiere\nEsel\nBiene\nReh\nHund\nKuh\nbellen\nMeer\nRegen\nSee\n");
    const QString datei = dir.filePath(QStringLiteral("e.txt"));
    // The output path has to stay last: the second run reuses the first six entries and puts "-"
    // in its place.
    const QStringList args = {QStringLiteral("--tasten"),
                              QStringLiteral("e"),
                              QStringLiteral("--zeilen"),
                              QStringLiteral("14"),
                              QStringLiteral("--woerter"),
                              liste,
                              datei};
    const Ergebnis r = Uebung(args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // With a file as target, standard output is free for a summary.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("14 Zeilen:"))) << r.out.toStdString();

    // Loads the result as a training file, so the check covers the format and not just the text.
    const TDatei d(datei);
    EXPECT_EQ(d.Titel, QStringLiteral("Übung für e"));
    ASSERT_EQ(d.Count(), 14);
    QString alle;
    for (int i = 0; i < d.Count(); ++i) {
        // Both sides of a pair are the same, as the line to be typed is the one shown.
        EXPECT_EQ(d.Get(i).A, d.Get(i).B);
        // The blank keeps the end of one line and the start of the next from forming a word that
        // is in neither.
        alle += d.Get(i).B + u' ';
    }
    // Hund and Kuh hold no e; every word of the list that does is drilled.
    for (const char *w : {"Esel", "Biene", "Reh", "bellen", "Meer", "Regen", "See"})
        EXPECT_TRUE(alle.contains(QLatin1String(w))) << w;
    EXPECT_FALSE(alle.contains(QLatin1String("Hund")) || alle.contains(QLatin1String("Kuh")));

    // Another process, the same drill.
    const QByteArray erste = tw::test::readFile(datei);
    // Same keys, line count and word list, but a new process. No --startwert is given in either
    // run, so the default must not vary from run to run.
    const Ergebnis zweite = Uebung(QStringList(args.mid(0, 6)) << QStringLiteral("-"));
    ASSERT_EQ(zweite.exitCode, 0) << zweite.err.toStdString();
    // Equality also shows that the summary line is not mixed into the drill when it goes to
    // standard output.
    EXPECT_EQ(zweite.out.toUtf8(), erste);
}

TEST(CliUebung, RefusesBadInputInGerman)
{
    QTemporaryDir dir;
    // Only a name; the file is not created here, which the check after the loop relies on.
    const QString aus = dir.filePath(QStringLiteral("aus.txt"));
    // Limits are tested one step outside: eleven keys where ten are allowed, 21 lines where 20 is
    // the maximum. The second row has keys but no output file. The last two rows are well-formed
    // calls that fail on the file system, hence code 1.
    const struct
    {
        QStringList Args;
        int Exit;
        const char *Meldung;
    } faelle[] = {
        {{aus}, 2, "Es fehlen Angaben."},
        {{QStringLiteral("--tasten"), QStringLiteral("e")}, 2, "Es fehlen Angaben."},
        {{QStringLiteral("--tasten")}, 2, "Nach --tasten fehlt ein Wert."},
        {{QStringLiteral("--tasten"), QStringLiteral(" "), aus}, 2, "Es ist keine Taste angegeben."},
        {{QStringLiteral("--tasten"), QStringLiteral("abcdefghijk"), aus}, 2, "Höchstens 10 Tasten"},
        {{QStringLiteral("--tasten"), QStringLiteral("e"), QStringLiteral("--zeilen"), QStringLiteral("21"), aus},
         2,
         "Ungültige Zeilenzahl „21“ (12 bis 20)."},
        {{QStringLiteral("--tasten"), QStringLiteral("e"), QStringLiteral("--zeilen"), QStringLiteral("zwölf"), aus},
         2,
         "Ungültige Zeilenzahl"},
        {{QStringLiteral("--tasten"), QStringLiteral("e"), QStringLiteral("--startwert"), QStringLiteral("-1"), aus},
         2,
         "Ungültiger Startwert"},
        {{QStringLiteral("--tasten"), QStringLiteral("e"), QStringLiteral("--farbe"), aus},
         2,
         "Unbekannte Option: --farbe"},
        {{QStringLiteral("--tasten"), QStringLiteral("e"), QStringLiteral("--woerter"),
          dir.filePath(QStringLiteral("fehlt")), aus},
         1,
         "kann nicht gelesen werden"},
        {{QStringLiteral("--tasten"), QStringLiteral("e"), dir.filePath(QStringLiteral("kein/Ordner/aus.txt"))},
         1,
         "kann nicht geschrieben werden"},
    };
    for (const auto &f : faelle) {
        // Adds the arguments to each failure message, since all rows share the same checks.
        SCOPED_TRACE(f.Args.join(u' ').toStdString());
        const Ergebnis r = Uebung(f.Args);
        EXPECT_EQ(r.exitCode, f.Exit);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(f.Meldung))) << r.err.toStdString();
        // Errors go to the error stream alone, so a caller that pipes the drill onward gets
        // nothing instead of a message.
        EXPECT_TRUE(r.out.isEmpty());
    }
    // No refused call may leave an output file, not even the one that fails only on reading the
    // word list.
    EXPECT_FALSE(QFileInfo::exists(aus));

    // Asked-for help is no error: the code is 0 and the text goes to standard output.
    const Ergebnis hilfe = Uebung({QStringLiteral("--help")});
    EXPECT_EQ(hilfe.exitCode, 0);
    EXPECT_TRUE(hilfe.out.contains(QStringLiteral("--tasten ZEICHEN"))) << hilfe.out.toStdString();
}
