// tastwerk-cli statistik: the tables a teacher reads, in text, JSON and CSV, and the import
// of training logs.
#include <gtest/gtest.h>

#include "StatistikSpeicherC.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

struct Ergebnis
{
    // Keeps -1 if the program does not start, does not finish in time or crashes.
    int code = -1;
    QString out;
    QString err;
};

// Puts the subcommand "statistik" in front, so the tests pass only its own arguments. As output is
// decoded as UTF-8, the umlauts in column names can be compared directly.
Ergebnis Cli(const QStringList &args)
{
    QProcess p;
    p.start(tw::test::binDir() + QStringLiteral("/tastwerk-cli"), QStringList{QStringLiteral("statistik")} + args);
    Ergebnis e;
    if (!p.waitForFinished(60000))
        return e;
    e.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.out = QString::fromUtf8(p.readAllStandardOutput());
    e.err = QString::fromUtf8(p.readAllStandardError());
    return e;
}

// Gives each test a database of its own with two runs by one user, on 2 and 4 March 2026, so an
// import in one test cannot change the numbers seen by another.
class CliStatistik : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Lives only inside SetUp, so the store is gone before a test lets the program open the
        // same file.
        TStatistikSpeicher s(Datei);
        auto zeile = [](int anschlaege, int falsch, qint64 ms, QVector<TVerwechslung> v) {
            TZeilenVersuch z;
            // Both runs get this end time, even the one that begins on 4 March. The date filter
            // tested below therefore has to go by the beginning of the run.
            z.Ende = QDateTime(QDate(2026, 3, 2), QTime(9, 5));
            z.Zeile = 1;
            z.Text = QStringLiteral("Der Hund");
            z.Anschlaege = anschlaege;
            z.FalscheAnschlaege = falsch;
            z.TippMs = ms;
            z.Richtig = true;
            z.Verwechslungen = std::move(v);
            return z;
        };
        // A saved line carries no user or file name; it belongs to the run begun last, so each
        // LaufBeginnen must come before its lines.
        s.LaufBeginnen({QDateTime(QDate(2026, 3, 2), QTime(9, 0)), "lena", "Grundkurs", "Lektion 1"});
        // Each confusion is the expected character, the typed one and the count; an empty typed
        // character means that the expected one was left out.
        s.ZeileSpeichern(zeile(150, 3, 60000, {{"e", "r", 2}, {" ", "", 1}}));
        s.LaufBeginnen({QDateTime(QDate(2026, 3, 4), QTime(17, 0)), "lena", "Grundkurs", "Lektion 2"});
        s.ZeileSpeichern(zeile(40, 1, 30000, {{"e", "r", 1}}));
        // The lines must have reached the file before another process reads it. If this fails,
        // GoogleTest does not run the test body.
        ASSERT_TRUE(s.Warten());
    }

    // Must stay declared before Datei, whose initializer uses it; members are initialized in the
    // order of their declaration.
    QTemporaryDir Dir;
    QString Datei = Dir.filePath(QStringLiteral("Statistik.sqlite"));
};

TEST_F(CliStatistik, TextTablesWithGermanColumns)
{
    const Ergebnis e = Cli({"--datenbank", Datei});
    ASSERT_EQ(e.code, 0) << e.err.toStdString();
    const QStringList z = e.out.split(u'\n');
    ASSERT_GE(z.size(), 14) << e.out.toStdString();
    EXPECT_EQ(z[0], QStringLiteral("Läufe"));
    for (const char *spalte :
         {"Beginn", "Benutzer", "Bereich", "Datei", "Zeilen", "Richtige Zeilen", "Anschläge", "Falsche Anschläge",
          "Anschläge pro Minute", "Fehler auf 100 Anschläge", "Häufigste Verwechslungen"})
        EXPECT_TRUE(z[1].contains(QString::fromUtf8(spalte))) << spalte;
    EXPECT_TRUE(z[2].startsWith(QStringLiteral("  2026-03-02 09:00  lena")));
    EXPECT_TRUE(z[2].contains(QStringLiteral("150")));
    // The text names the typed character first: the stored pair "e", "r" reads "r statt e". A
    // left-out blank is written as a word, since it would be invisible in the table.
    EXPECT_TRUE(z[2].endsWith(QStringLiteral("r statt e (2); Leerzeichen fehlt (1)"))) << z[2].toStdString();
    EXPECT_TRUE(z[3].contains(QStringLiteral("Lektion 2")));
    EXPECT_TRUE(z[3].contains(QStringLiteral("  80  "))); // 40 keys in 30 s
    EXPECT_TRUE(z[3].contains(QStringLiteral("2,5")));    // 1 wrong in 40
    EXPECT_TRUE(e.out.contains(QStringLiteral("Tage\n  Tag ")));
    // This table adds up all runs: "r" for "e" occurred twice in the first and once in the second,
    // which gives 3. The more frequent confusion comes first.
    EXPECT_TRUE(
        e.out.contains(QStringLiteral("Verwechslungen\n  Erwartet     Getippt  Anzahl\n  e            r             3\n"
                                      "  Leerzeichen                1\n")))
        << e.out.toStdString();
}

TEST_F(CliStatistik, JsonAndCsvWithFilters)
{
    // The date is given in German order and leaves only the run of 4 March.
    const Ergebnis j = Cli({"--datenbank", Datei, "--json", "--seit", "03.03.2026"});
    ASSERT_EQ(j.code, 0) << j.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(j.out.toUtf8()).object();
    const QJsonArray laeufe = o.value(QStringLiteral("Läufe")).toArray();
    ASSERT_EQ(laeufe.size(), 1);
    EXPECT_EQ(laeufe[0][QStringLiteral("Datei")].toString(), QStringLiteral("Lektion 2"));
    // JSON carries plain numbers, unlike the text table with its decimal comma.
    EXPECT_DOUBLE_EQ(laeufe[0][QStringLiteral("Anschläge pro Minute")].toDouble(), 80);
    EXPECT_EQ(o.value(QStringLiteral("Tage")).toArray().size(), 1);
    // The filter applies to the confusions as well: 1 from the second run alone, not the total of
    // 3.
    EXPECT_EQ(o.value(QStringLiteral("Verwechslungen")).toArray()[0][QStringLiteral("Anzahl")].toInt(), 1);

    const Ergebnis c = Cli({"--datenbank", Datei, "--csv", "--datei", "Lektion 1"});
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    const QStringList z = c.out.split(u'\n');
    EXPECT_EQ(z[0].toStdString(),
              std::string("Beginn;Benutzer;Bereich;Datei;Zeilen;Richtige Zeilen;Anschläge;Falsche Anschläge;"
                          "Anschläge pro Minute;Fehler auf 100 Anschläge;Häufigste Verwechslungen"));
    // 150 keys in 60000 ms are 150 per minute, and 3 wrong ones in 150 are 2 per 100. The last
    // field is quoted because it contains the separator, a semicolon.
    EXPECT_EQ(z[1].toStdString(),
              "2026-03-02 09:00;lena;Grundkurs;Lektion 1;1;1;150;3;150;2;\"r statt e (2); Leerzeichen fehlt (1)\"");
    // An empty line separates one table from the next.
    EXPECT_EQ(z[2], QString());
    // CSV keeps the characters themselves: the blank appears as a quoted blank, not as the word
    // from the text table, and a left-out key is an empty field.
    EXPECT_TRUE(c.out.contains(QStringLiteral("\nErwartet;Getippt;Anzahl\ne;r;2\n\" \";;1\n"))) << c.out.toStdString();
}

TEST_F(CliStatistik, WrongUseAndUnreadableFiles)
{
    struct Fall
    {
        QStringList args;
        int code;
        const char *meldung;
    };
    // Code 2 covers wrong calls, including a date that cannot be read, and code 1 a database that
    // is missing or damaged. The damaged file exists but holds only the letter "x".
    const Fall faelle[] = {
        {{"--datenbank", Datei, "--json", "--csv"}, 2, "Aufruf:"},
        {{"--datenbank"}, 2, "Aufruf:"},
        {{"--datenbank", Datei, "--seit", "gestern"}, 2, "Das Datum \"gestern\" ist ungültig"},
        {{"--datenbank", Dir.filePath("fehlt.sqlite")}, 1, "gibt es nicht"},
        {{"--datenbank", tw::test::writeFile(Dir, "kaputt.sqlite", QByteArray(8192, 'x'))}, 1, "beschädigt"},
    };
    for (const Fall &f : faelle) {
        const Ergebnis e = Cli(f.args);
        EXPECT_EQ(e.code, f.code) << f.args.join(u' ').toStdString();
        EXPECT_TRUE(e.err.contains(QString::fromUtf8(f.meldung))) << e.err.toStdString();
    }
}

TEST_F(CliStatistik, ImportsTrainingLogsOnce)
{
    // Fields end in a bare CR or in CR LF, and the importer has to cope with both in one log. The
    // log holds a wrong attempt followed by its repetition, a skipped line and a continuation at a
    // later time.
    const QString log = QStringLiteral(
        "Tastwerk-Protokoll vom 01.03.2026:\rBenutzername: lena\rTrainingsbereich: Grundkurs\rTrainingstitel: "
        "Lektion 3\rOriginalanschläge: 1.000\r\nStartzeit: 09:15:00\r\n\r\n"
        "Zeile: 1/3 (Falsch)\rText: Der Hund bellt\r\nGetippt: Der Hnud bellt\r\n"
        "Zeile: 1/3 (Richtig)\rText: Der Hund bellt\r\n"
        "Zeile: 2/3 (Übersprungen)\rText: laut\r\n"
        "Zeile: 3/3 (Richtig)\rText: Straße\r\n"
        "\r\nFortsetzungs-Zeit: 10:00:00\r\n"
        "Zeile: 1/3 (Richtig)\rText: Der Hund bellt");
    // Encoded as windows-1252, so the umlauts and the "ß" arrive intact only if the importer
    // decodes that and does not assume UTF-8.
    const QString pro =
        tw::test::writeFile(Dir, "lena_Grundkurs_Lektion 3.pro", QStringEncoder("windows-1252").encode(log));
    const Ergebnis e = Cli({"--datenbank", Datei, "--import", pro});
    ASSERT_EQ(e.code, 0) << e.err.toStdString();
    EXPECT_EQ(e.out, pro + QStringLiteral(": 2 Läufe mit 3 Zeilen übernommen, 0 schon vorhanden\n"));
    // Importing the same log again must recognise both runs and add nothing, or every total would
    // double.
    EXPECT_EQ(Cli({"--datenbank", Datei, "--import", pro}).out,
              pro + QStringLiteral(": 0 Läufe mit 0 Zeilen übernommen, 2 schon vorhanden\n"));

    // The title filter leaves out the two runs that SetUp stored.
    const QJsonObject o =
        QJsonDocument::fromJson(Cli({"--datenbank", Datei, "--json", "--datei", "Lektion 3"}).out.toUtf8()).object();
    const QJsonArray laeufe = o.value(QStringLiteral("Läufe")).toArray();
    ASSERT_EQ(laeufe.size(), 2);
    EXPECT_EQ(laeufe[0][QStringLiteral("Beginn")].toString(), QStringLiteral("2026-03-01T09:15:00"));
    EXPECT_EQ(laeufe[0][QStringLiteral("Zeilen")].toInt(), 2);
    // "Der Hnud bellt" and Enter, then "Hund bellt" again after the kept word, then "Straße".
    EXPECT_EQ(laeufe[0][QStringLiteral("Anschläge")].toInt(), 15 + 11 + 7);
    // "Hnud" for "Hund" is two wrong keys: "n" where "u" was due, then "u" where "n" was due.
    EXPECT_EQ(laeufe[0][QStringLiteral("Falsche Anschläge")].toInt(), 2);
    EXPECT_TRUE(laeufe[0][QStringLiteral("Anschläge pro Minute")].isNull()); // a log has no times
    // The date comes from the heading of the log, the time from the continuation line.
    EXPECT_EQ(laeufe[1][QStringLiteral("Beginn")].toString(), QStringLiteral("2026-03-01T10:00:00"));
    const QJsonArray v = o.value(QStringLiteral("Verwechslungen")).toArray();
    ASSERT_EQ(v.size(), 2);
    // Read as pairs of expected and typed: "n" with "u", then "u" with "n". Both occurred once, so
    // this also fixes the order of equally frequent confusions.
    EXPECT_EQ(v[0][QStringLiteral("Erwartet")].toString() + v[0][QStringLiteral("Getippt")].toString() +
                  v[1][QStringLiteral("Erwartet")].toString() + v[1][QStringLiteral("Getippt")].toString(),
              QStringLiteral("nuun"));
}

} // namespace
