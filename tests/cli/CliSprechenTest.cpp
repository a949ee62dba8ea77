// tastwerk-cli sprechen and buchstabieren, run as a teacher runs them.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Ergebnis
{
    // Stays -1 when there is no exit code to report, which keeps that case apart from the codes 0,
    // 1 and 2 that the tests expect.
    int code = -1;
    QString out;
    QString err;
};

Ergebnis Cli(const QStringList &args)
{
    QProcess p;
    p.start(tw::test::binDir() + QStringLiteral("/tastwerk-cli"), args);
    Ergebnis e;
    // Also false if the program could not be started. The result then keeps its code of -1 and
    // empty texts, so the caller's expectations fail.
    if (!p.waitForFinished(30000))
        return e;
    // After a crash exitCode() has no meaning, so the crash is reported as -1.
    e.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.out = QString::fromUtf8(p.readAllStandardOutput());
    e.err = QString::fromUtf8(p.readAllStandardError());
    return e;
}

// A small table whose replacements, such as "ZS" for a line break, differ from the normal words;
// the output thus shows which table was used.
QString Fixture()
{
    return tw::test::sourceDir() + QStringLiteral("/tests/content/fixtures/SpracheCharText-klein.txt");
}

} // namespace

TEST(CliSprechen, SpeaksWithTheTableBesideTheProgram)
{
    // The program receives a backslash and an "n" as two characters and turns them into a line
    // break itself, spoken as "neue Zeile".
    const Ergebnis e = Cli({"sprechen", "Ende. Haus-Tür\\nneu"});
    EXPECT_EQ(e.code, 0) << e.err.toStdString();
    EXPECT_EQ(e.out.toStdString(), "Ende Punkt Haus Bindestrich Tür neue Zeile neu\n");
    EXPECT_TRUE(e.err.isEmpty()) << e.err.toStdString();
}

TEST(CliSprechen, OwnTableFileAndInputFile)
{
    EXPECT_EQ(Cli({"sprechen", "--tabelle", Fixture(), "A4"}).out.toStdString(), "S5 A S1 S2 4\n");

    QTemporaryDir dir;
    // UTF-16 with a CR LF line break, as a Windows editor saves it.
    const QString text = QStringLiteral("ab,\r\ncd");
    // The byte order mark of little-endian UTF-16. The loop below appends each QChar in the
    // machine's own byte order, which agrees with it on little-endian machines.
    QByteArray bytes("\xff\xfe", 2);
    for (QChar c : text)
        bytes += QByteArray(reinterpret_cast<const char *>(&c), 2);
    const QString datei = tw::test::writeFile(dir, QStringLiteral("zeile.txt"), bytes);
    const Ergebnis e = Cli({"sprechen", "--tabelle", Fixture(), "--datei", datei});
    EXPECT_EQ(e.code, 0) << e.err.toStdString();
    // CR LF must be spoken as one line break: a single "ZS", not two.
    EXPECT_EQ(e.out.toStdString(), "ab Komma ZS cd\n");
}

TEST(CliSprechen, PartsAndChunks)
{
    // "Haus-Tür," has 9 characters, with the comma counted in the word. The blank is at position
    // 9, so the second word starts at 10.
    const Ergebnis teile = Cli({"sprechen", "--teile", "Haus-Tür, ok"});
    EXPECT_EQ(teile.code, 0);
    EXPECT_EQ(teile.out.toStdString(), "Wort 1  Position 0  Länge 9  Pause ja\n"
                                       "  Teil \"Haus\"  wtText  Zusatz 0\n"
                                       "  Teil \"-\"  wtStrich  Zusatz 3\n"
                                       "  Teil \"Tür\"  wtText  Zusatz 0\n"
                                       "  Teil \",\"  wtSatzzeichen  Zusatz 0\n"
                                       "  gesprochen: Haus Bindestrich Tür Komma\n"
                                       "Wort 2  Position 10  Länge 2  Pause nein\n"
                                       "  Teil \"ok\"  wtText  Zusatz 0\n"
                                       "  gesprochen: ok\n");

    // Two short sentences share one chunk, while a line break ends a chunk. "Eins. Zwei." takes
    // positions 0 to 10 and the blank 11, so "Drei" starts at 12. Its length of 5 counts the line
    // break as one character, which puts "vier" at 17.
    const Ergebnis stuecke = Cli({"sprechen", "--stuecke", "Eins. Zwei. Drei\\nvier"});
    EXPECT_EQ(stuecke.out.toStdString(), "Stück 1  Position 0  Länge 11\n"
                                         "  geschrieben: Eins. Zwei.\n"
                                         "  gesprochen: Eins Punkt Zwei Punkt\n"
                                         "Stück 2  Position 12  Länge 5\n"
                                         "  geschrieben: Drei\\r\n"
                                         "  gesprochen: Drei neue Zeile\n"
                                         "Stück 3  Position 17  Länge 4\n"
                                         "  geschrieben: vier\n"
                                         "  gesprochen: vier\n");
}

TEST(CliSprechen, WrongUseAndUnreadableFiles)
{
    // Exit code 2 means a wrong call: no text, two texts, an option without its value, or a file
    // together with a text. Code 1 means the call was right but a file could not be read.
    EXPECT_EQ(Cli({"sprechen"}).code, 2);
    EXPECT_EQ(Cli({"sprechen", "a", "b"}).code, 2);
    EXPECT_EQ(Cli({"sprechen", "--tabelle"}).code, 2);
    EXPECT_EQ(Cli({"sprechen", "--datei", "x.txt", "a"}).code, 2);
    const Ergebnis tabelle = Cli({"sprechen", "--tabelle", "/nicht/da.txt", "a"});
    EXPECT_EQ(tabelle.code, 1);
    EXPECT_TRUE(tabelle.err.contains(u"Sprechtabelle")) << tabelle.err.toStdString();
    EXPECT_EQ(Cli({"sprechen", "--datei", "/nicht/da.txt"}).code, 1);
    EXPECT_EQ(Cli({"buchstabieren"}).code, 2);

    // Help that was asked for is no error: it exits with 0 and goes to standard output.
    const Ergebnis hilfe = Cli({"sprechen", "--help"});
    EXPECT_EQ(hilfe.code, 0);
    EXPECT_TRUE(hilfe.out.contains(u"--stuecke"));
}

TEST(CliBuchstabieren, SpellsTheText)
{
    // The program receives two backslashes and reads them as one, hence a single "Backslash".
    // Equal neighbours are counted: "ll" becomes "2 Ludwig" and "aaa" becomes "3 Anton".
    const Ergebnis e = Cli({"buchstabieren", "Hallo aaa\\\\"});
    EXPECT_EQ(e.code, 0) << e.err.toStdString();
    EXPECT_EQ(e.out.toStdString(), "Heinrich Anton 2 Ludwig Otto Leer 3 Anton Backslash\n");
}
