// The statistics database: written on its own thread, read back, upgraded, and what happens
// when it cannot be written. The lock and the kill use a second process.
#include "StatistikAbfrageC.h"
#include "StatistikSpeicherC.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace {

// The helper program is looked up beside the running test binary, so this must not be called
// before a QCoreApplication exists; applicationDirPath has no answer without one.
QString Helfer()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tw_statistik_helper");
}

// Learner and section are fixed, so two runs differ only by file title and start time. The filter
// and grouping tests depend on just these two.
TLaufKopf Kopf(const QString &datei, const QDateTime &beginn)
{
    return {beginn, QStringLiteral("lena"), QStringLiteral("Grundkurs"), datei};
}

// Builds a right attempt from a few figures. Ende is the same moment for each attempt, 1 March
// 2026, and matches no run start used in these tests. Results grouped by day can therefore only
// come out right if the day is that of the run's start and not that of the line's end.
TZeilenVersuch Versuch(int zeile, int anschlaege, int falsch, qint64 ms, QVector<TVerwechslung> v = {},
                       QVector<TTastenDauer> tasten = {})
{
    TZeilenVersuch z;
    z.Ende = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    z.Zeile = zeile;
    z.Text = QStringLiteral("Der Hund bellt");
    z.Anschlaege = anschlaege;
    z.FalscheAnschlaege = falsch;
    // One wrong Enter stands for however many wrong strokes there are: falsch 3 gives 1, falsch 0
    // gives 0.
    z.FalscheEnter = falsch > 0 ? 1 : 0;
    z.TippMs = ms;
    z.Richtig = true;
    z.Verwechslungen = std::move(v);
    z.Tasten = std::move(tasten);
    return z;
}

// Counts through a fresh reader instead of asking the store, so the result is what another reader
// of the file would see. Lines are added up run by run; a file without runs gives 0.
qint64 ZeilenIn(const QString &datei)
{
    TStatistikAbfrage a(datei);
    qint64 n = 0;
    for (const TLaufSumme &s : a.Laeufe())
        n += s.Zeilen;
    return n;
}

// Each test gets its own folder and its own message list. Dir is declared first because Datei is
// built from it, and it is destroyed last, after the members that use it.
class StatistikDb : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    // The folder "daten" does not exist yet. A store or database opened on this path has to create
    // it, while a test that goes through plain QSqlDatabase must make it itself.
    QString Datei = StatistikDateiname(Dir.filePath(QStringLiteral("daten")));
    QStringList Meldungen;
    // The lambda keeps a pointer to the fixture. Meldungen is looked at only after Warten has
    // returned or the store is gone, because the store writes on a thread of its own.
    TStatistikSpeicher::TMeldung Melder = [this](const QString &t) { Meldungen << t; };
};

// Three runs are begun but only two get lines. The expected sums below follow from the figures
// handed over here, and the store is destroyed before the reader opens the file.
TEST_F(StatistikDb, RoundTripOfRunsDaysConfusionsAndKeys)
{
    const QDateTime montag(QDate(2026, 3, 2), QTime(9, 0)), dienstag(QDate(2026, 3, 3), QTime(18, 30));
    {
        TStatistikSpeicher s(Datei, Melder);
        s.LaufBeginnen(Kopf(QStringLiteral("Lektion 1"), montag));
        // A confusion is expected, typed, count, and an empty typed text means the key was left
        // out. A key time is key, number of strokes, total ms: q typed 10 times in 9000 ms is 900
        // ms each.
        s.ZeileSpeichern(
            Versuch(1, 100, 3, 60000, {{"e", "r", 2}, {"u", "", 1}}, {{u'e', 10, 3000}, {u'q', 10, 9000}}));
        s.ZeileSpeichern(Versuch(2, 50, 0, 30000, {{"e", "r", 1}}, {{u'e', 5, 1000}}));
        s.LaufBeginnen(Kopf(QStringLiteral("Lektion 2"), montag.addSecs(3600)));
        s.LaufBeginnen(Kopf(QStringLiteral("Lektion 2"), dienstag)); // a run without lines leaves no row
        s.ZeileSpeichern(Versuch(1, 200, 10, 60000, {{"ß", "s", 4}}, {{u'x', 20, 2000}}));
        // Writing happens on another thread, so Geschrieben means something only after Warten. It
        // counts lines and not runs.
        ASSERT_TRUE(s.Warten());
        EXPECT_EQ(s.Geschrieben(), 3);
    }
    EXPECT_TRUE(Meldungen.isEmpty());

    TStatistikAbfrage a(Datei);
    ASSERT_TRUE(a.Offen()) << a.Fehler().toStdString();
    // The second argument limits the confusions listed per run. Lesson 1 has two, e typed as r and
    // u missing, and only the more frequent one comes back.
    const QVector<TLaufSumme> laeufe = a.Laeufe({}, 1);
    ASSERT_EQ(laeufe.size(), 2);
    EXPECT_EQ(laeufe[0].Beginn, montag);
    EXPECT_EQ(laeufe[0].Benutzer, QStringLiteral("lena"));
    EXPECT_EQ(laeufe[0].Bereich, QStringLiteral("Grundkurs"));
    EXPECT_EQ(laeufe[0].Datei, QStringLiteral("Lektion 1"));
    EXPECT_EQ(laeufe[0].Zeilen, 2);
    EXPECT_EQ(laeufe[0].RichtigeZeilen, 2);
    EXPECT_EQ(laeufe[0].Anschlaege, 150);
    EXPECT_EQ(laeufe[0].FalscheAnschlaege, 3);
    // 100 + 50 strokes in 60000 + 30000 ms is 150 strokes in 1.5 minutes, so 100 per minute. It is
    // the rate of the sums, not a mean of the two lines' rates.
    EXPECT_DOUBLE_EQ(laeufe[0].AnschlaegeProMinute(), 100);
    ASSERT_EQ(laeufe[0].Verwechslungen.size(), 1);
    EXPECT_EQ(laeufe[0].Verwechslungen[0].Erwartet, QStringLiteral("e"));
    // The same pair from two lines is merged: 2 + 1 = 3.
    EXPECT_EQ(laeufe[0].Verwechslungen[0].Anzahl, 3);
    EXPECT_EQ(laeufe[1].Beginn, dienstag);
    EXPECT_EQ(laeufe[1].Verwechslungen[0].Erwartet, QStringLiteral("ß"));

    const QVector<TLaufSumme> tage = a.Tage();
    ASSERT_EQ(tage.size(), 2);
    EXPECT_EQ(tage[0].Beginn.date(), montag.date());
    EXPECT_EQ(tage[0].Anschlaege, 150);
    EXPECT_EQ(tage[1].Zeilen, 1);

    const QVector<TVerwechslung> alle = a.Verwechslungen();
    // Three different pairs over both runs, the most frequent first: ß as s 4 times, e as r 3
    // times, u missing once.
    ASSERT_EQ(alle.size(), 3);
    EXPECT_EQ(alle[0].Erwartet, QStringLiteral("ß"));
    EXPECT_EQ(alle[0].Anzahl, 4);

    // Filters by day and by file title.
    EXPECT_EQ(a.Laeufe({dienstag.date(), {}}).size(), 1);
    EXPECT_EQ(a.Laeufe({{}, QStringLiteral("Lektion 1")}).size(), 1);
    EXPECT_EQ(a.Tage({{}, QStringLiteral("Lektion 2")}).size(), 1);
    // Both confusions of lesson 1 remain; ß belongs to lesson 2 and drops out.
    EXPECT_EQ(a.Verwechslungen({{}, QStringLiteral("Lektion 1")}).size(), 2);

    // Keys to drill: most confused, then slowest (q: 900 ms each, among keys typed 10 times).
    const QVector<TTastenWert> verwechselt = a.MeistVerwechselteTasten(2);
    ASSERT_EQ(verwechselt.size(), 2);
    EXPECT_EQ(verwechselt[0].Taste, QStringLiteral("ß"));
    EXPECT_EQ(verwechselt[1].Taste, QStringLiteral("e"));
    // At most 5 keys, each typed at least 10 times. The e reaches 15 strokes only by adding both
    // lines, 4000 ms in all or about 267 ms each; q has 900 and x has 100, so all three qualify
    // and q leads.
    const QVector<TTastenWert> langsam = a.LangsamsteTasten(5, 10);
    ASSERT_EQ(langsam.size(), 3);
    EXPECT_EQ(langsam[0].Taste, QStringLiteral("q"));
    EXPECT_DOUBLE_EQ(langsam[0].Wert, 900);
    // Confused keys come first in order of frequency, ß 4, e 3, u 1, and the free fourth place
    // goes to the slowest key, q.
    EXPECT_EQ(a.UebungsTasten(4), QStringLiteral("ßeuq"));
}

// The order of the steps matters. The reader comes first, while the file is still at version 1,
// because opening it through TStatistikDb upgrades it in place; new lines are added last.
TEST_F(StatistikDb, UpgradesAVersion1Database)
{
    // SQLite creates a missing database file but not a missing folder.
    QDir().mkpath(QFileInfo(Datei).absolutePath());
    {
        // The connection has its own name and lives in a block with its query. Both objects must
        // be gone before removeDatabase, otherwise Qt complains that the connection is still in
        // use.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        db.setDatabaseName(Datei);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(TStatistikDb::SchemaVersion1Anlegen(db));
        QSqlQuery q(db);
        // One old run with two attempts at the same line, first wrong with 40 strokes, then right
        // with 20. The reader must count both: 2 lines and 60 strokes.
        for (const char *sql : {"INSERT INTO laeufe VALUES(1, '2025-11-03T08:00:00', 'lena', 'Grundkurs', 'Lektion 1')",
                                "INSERT INTO zeilen VALUES(1, 1, '2025-11-03T08:01:00', 1, 'ab', 40, 2, 1, 20000, 0)",
                                "INSERT INTO zeilen VALUES(2, 1, '2025-11-03T08:02:00', 1, 'ab', 20, 0, 0, 10000, 1)",
                                "INSERT INTO verwechslungen VALUES(1, 'a', 's', 2)"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));

    // Read-only reading leaves the file at version 1 and reads an upgraded copy.
    {
        TStatistikAbfrage a(Datei);
        ASSERT_TRUE(a.Offen()) << a.Fehler().toStdString();
        const QVector<TLaufSumme> l = a.Laeufe();
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l[0].Zeilen, 2);
        EXPECT_EQ(l[0].Anschlaege, 60);
        EXPECT_EQ(l[0].Verwechslungen.size(), 1);
    }
    {
        // Oeffnen brings the file itself to the current schema, which user_version then shows.
        TStatistikDb db(Datei);
        ASSERT_TRUE(db.Oeffnen()) << db.Fehler().text().toStdString();
        QSqlQuery q(db.Db());
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), StatistikVersion);
    }
    // New lines add to the old run's sums.
    {
        TStatistikSpeicher s(Datei, Melder);
        // The title is the same as in the old run but the start differs, so this is a second run
        // and not a continuation of the first.
        s.LaufBeginnen(Kopf(QStringLiteral("Lektion 1"), QDateTime(QDate(2026, 1, 1), QTime(8, 0))));
        s.ZeileSpeichern(Versuch(1, 10, 1, 5000, {{"a", "s", 1}}));
        ASSERT_TRUE(s.Warten());
    }
    TStatistikAbfrage a(Datei);
    EXPECT_EQ(a.Laeufe().size(), 2);
    ASSERT_EQ(a.Verwechslungen().size(), 1);
    // 2 from the old row and 1 from the new line: the pair is summed across the upgrade.
    EXPECT_EQ(a.Verwechslungen()[0].Anzahl, 3);
}

// Stores that cannot be written: the lines are handed over as always, nothing throws or
// blocks, and the learner is told once.
TEST_F(StatistikDb, BrokenStoresAreReportedOnceAndTrainingGoesOn)
{
    // One way to spoil the store: vorbereiten sets it up in an empty folder and returns the path
    // to open, and meldung is a part of the text the learner must be told.
    struct Fall
    {
        const char *name;
        std::function<QString(QTemporaryDir &)> vorbereiten; // returns the database file
        const char *meldung;
    };
    const Fall faelle[] = {
        {"damaged file",
         [](QTemporaryDir &d) {
             // The first 16 bytes are the genuine SQLite header, so the file passes for a database
             // until its pages are read. The length is given explicitly because the header ends in
             // a zero byte, at which a plain C string would stop.
             return tw::test::writeFile(d, QStringLiteral("daten/Statistik.sqlite"),
                                        QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\x5a'));
         },
         "Die Statistik-Datei ist beschädigt."},
        {"folder cannot be made",
         [](QTemporaryDir &d) {
             // A plain file stands where a folder is needed, so no folder can be made below it,
             // whatever the user's rights.
             tw::test::writeFile(d, QStringLiteral("datei"), "kein Ordner");
             return d.filePath(QStringLiteral("datei/daten/Statistik.sqlite"));
         },
         "kann nicht geschrieben werden"},
        {"read-only folder",
         [](QTemporaryDir &d) {
             const QString ordner = d.filePath(QStringLiteral("nurlesen"));
             QDir().mkpath(ordner);
             // The owner may enter and list the folder but not create a file in it.
             QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner);
             return ordner + QStringLiteral("/Statistik.sqlite");
         },
         "kann nicht geschrieben werden"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // Permissions do not bind root. The store would be written after all and the expected
        // failure would not happen.
        if (std::string(f.name) == "read-only folder" && geteuid() == 0) {
            std::printf("read-only folder case skipped: root may write anywhere\n");
            continue;
        }
        QTemporaryDir d;
        const QString datei = f.vorbereiten(d);
        QStringList meldungen;
        {
            TStatistikSpeicher s(datei, [&](const QString &t) { meldungen << t; });
            s.LaufBeginnen(Kopf(QStringLiteral("Lektion 1"), QDateTime::currentDateTime()));
            s.ZeileSpeichern(Versuch(1, 10, 0, 1000));
            // Warten has to come back with false instead of waiting for a write that cannot
            // succeed. The second line then fails as well, which is what puts the "told once" rule
            // to the test.
            EXPECT_FALSE(s.Warten());
            s.ZeileSpeichern(Versuch(2, 10, 0, 1000));
            EXPECT_FALSE(s.Warten());
            EXPECT_EQ(s.Geschrieben(), 0);
        }
        // Counted after the store is destroyed, so a message sent while closing would show up here
        // too.
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_TRUE(meldungen[0].contains(QString::fromUtf8(f.meldung))) << meldungen[0].toStdString();
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("Dein Training und das Protokoll gehen ganz normal weiter.")));
        // With write permission back, QTemporaryDir can remove the folder. In the other two cases
        // the path does not exist and the call has no effect.
        QFile::setPermissions(d.filePath(QStringLiteral("nurlesen")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(StatistikDb, ALockHeldByAnotherProcessDelaysTheLinesButLosesNone)
{
    {
        // The database is created and closed first, so that the helper has a finished file to
        // lock.
        TStatistikDb db(Datei);
        ASSERT_TRUE(db.Oeffnen());
    }
    QProcess sperre;
    sperre.start(Helfer(), {QStringLiteral("sperren"), Datei});
    // The helper reports the lock with a line of output. Going on before that line arrives could
    // let the store write before the file is locked.
    ASSERT_TRUE(sperre.waitForReadyRead(30000)) << sperre.errorString().toStdString();
    ASSERT_EQ(sperre.readLine().trimmed(), QByteArray("GESPERRT"));

    TStatistikSpeicher s(Datei, Melder);
    s.LaufBeginnen(Kopf(QStringLiteral("Lektion 1"), QDateTime::currentDateTime()));
    s.ZeileSpeichern(Versuch(1, 10, 0, 1000));
    // False means not written yet, not lost: the store keeps the line. The second attempt fails in
    // the same way and must not add a second message.
    EXPECT_FALSE(s.Warten());
    s.ZeileSpeichern(Versuch(2, 10, 0, 1000));
    EXPECT_FALSE(s.Warten());
    ASSERT_EQ(Meldungen.size(), 1);
    EXPECT_TRUE(Meldungen[0].contains(QStringLiteral("Ein anderes Programm benutzt die Statistik-Datei gerade.")));

    // Closing the helper's input is its signal to end. Waiting for the process makes sure the lock
    // is gone before the next line is handed over.
    sperre.closeWriteChannel();
    ASSERT_TRUE(sperre.waitForFinished(30000));
    s.ZeileSpeichern(Versuch(3, 10, 0, 1000));
    EXPECT_TRUE(s.Warten());
    // The third line goes through and the two held back go with it, so 3 are written. Recovery
    // brings no further message.
    EXPECT_EQ(s.Geschrieben(), 3);
    EXPECT_EQ(Meldungen.size(), 1);
    EXPECT_EQ(ZeilenIn(Datei), 3);
}

// The helper writes lines and prints the number reached, until it is killed without any chance to
// clean up. What it printed is then compared with what the file holds.
TEST_F(StatistikDb, KillLosesAtMostTheLineInProgress)
{
    QProcess p;
    p.start(Helfer(), {QStringLiteral("schreiben"), Datei});
    ASSERT_TRUE(p.waitForStarted(30000));
    QByteArray ausgabe;
    int gemeldet = 0;
    // Output arrives in pieces, so it is collected and the last number taken. A number cut off by
    // the end of a read, 3 for 30, only keeps the loop going. Silence for 30 seconds also ends the
    // loop, which the check after it turns into a failure.
    while (gemeldet < 30 && p.waitForReadyRead(30000)) {
        ausgabe += p.readAllStandardOutput();
        const QList<QByteArray> zeilen = ausgabe.trimmed().split('\n');
        gemeldet = zeilen.last().toInt();
    }
    ASSERT_GE(gemeldet, 30);
    ::kill(pid_t(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(30000));
    // Numbers printed between the last read and the kill are still in the pipe. Without them
    // gemeldet would be too low and the upper limit below would fail.
    ausgabe += p.readAllStandardOutput();
    gemeldet = ausgabe.trimmed().split('\n').last().toInt();

    // Every committed line is there, at most the one after it too, and the file is sound.
    const qint64 gespeichert = ZeilenIn(Datei);
    // The kill may fall between a line's commit and its report. With 34 reported, the file may
    // therefore hold 34 or 35 lines, but not fewer.
    EXPECT_GE(gespeichert, gemeldet);
    EXPECT_LE(gespeichert, gemeldet + 1);
    TStatistikDb db(Datei);
    ASSERT_TRUE(db.Oeffnen());
    QSqlQuery q(db.Db());
    // SQLite answers with the single row "ok" when it finds no damage, otherwise with rows
    // describing it.
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
}

TEST_F(StatistikDb, ACopyWithoutItsWalFileIsReadOnAReadOnlyMedium)
{
    {
        // Destroying the store closes the database, and SQLite then moves the contents of the WAL
        // file into the main file. Only because of this does copying the main file alone bring the
        // line along.
        TStatistikSpeicher s(Datei, Melder);
        s.LaufBeginnen(Kopf(QStringLiteral("Lektion 1"), QDateTime::currentDateTime()));
        s.ZeileSpeichern(Versuch(1, 10, 0, 1000));
        ASSERT_TRUE(s.Warten());
    }
    const QString ordner = Dir.filePath(QStringLiteral("kopie"));
    QDir().mkpath(ordner);
    const QString kopie = ordner + QStringLiteral("/Statistik.sqlite");
    ASSERT_TRUE(QFile::copy(Datei, kopie));
    // Without write permission (not binding for root) SQLite cannot make the -shm file.
    QFile::setPermissions(kopie, QFile::ReadOwner);
    // A reader that insisted on creating a file beside the database would fail here.
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner);
    {
        TStatistikAbfrage a(kopie);
        ASSERT_TRUE(a.Offen()) << a.Fehler().toStdString();
        EXPECT_EQ(a.Laeufe().size(), 1);
    }
    // The folder must be writable again for QTemporaryDir to empty it. The copy may stay
    // read-only, since deleting a file needs rights on its folder, not on the file.
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(StatistikDb, UnreadableFilesAreExplained)
{
    // The reader must say that the file is missing, rather than let SQLite create an empty one and
    // report no runs.
    TStatistikAbfrage fehlt(Dir.filePath(QStringLiteral("gibtsnicht.sqlite")));
    EXPECT_FALSE(fehlt.Offen());
    EXPECT_TRUE(fehlt.Fehler().contains(QStringLiteral("gibt es nicht")));
    // Unlike the damaged store above, this file lacks even the SQLite header. It has to end in the
    // same explanation.
    TStatistikAbfrage kaputt(tw::test::writeFile(Dir, QStringLiteral("kaputt.sqlite"), QByteArray(8192, 'x')));
    EXPECT_FALSE(kaputt.Offen());
    EXPECT_TRUE(kaputt.Fehler().contains(QStringLiteral("beschädigt")));
    // A reader that failed to open may still be asked and answers with an empty list.
    EXPECT_TRUE(kaputt.Laeufe().isEmpty());
}

} // namespace
