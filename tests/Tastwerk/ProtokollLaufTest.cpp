/*
 * Drives a complete typing run through the shared fixture and compares the log file it leaves with
 * the expected text. A test usually loads its lines, calls Starten, then causes line events by
 * typing text that ends in a carriage return or by the step handler. Starting fills only the
 * entries in memory; the first line event brings them to disk. The clock, the settings and the
 * queued dialog answers are shared with the run, so they have to be set before the call that reads
 * them.
 */
#include "LaufFixture.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

class ProtokollLauf : public LaufFixture
{
protected:
    void SetUp() override
    {
        LaufFixture::SetUp();
        E.ProtokollS = true;
        E.Modus = mNachtippen;
    }
    // Expected header for a run started at 09:00:00. The stroke count comes from Daten, so a file
    // has to be loaded before the call. Single CRs separate lines within an entry and CR LF
    // separates entries; the closing double CR LF stands for an empty entry between the start time
    // and the first line.
    QByteArray Kopf() const
    {
        return "Tastwerk-Protokoll vom 05.01.2026:\rBenutzername: lena\rTrainingsbereich: Grundkurs\r"
               "Trainingstitel: Lektion 1\rOriginalanschl\xE4ge: " +
               TProtokoll::ZiffernGruppieren(Daten.Get(0).OriginalCount).toLatin1() + "\r\nStartzeit: 09:00:00\r\n\r\n";
    }
    // Every .pro file below the temporary folder.
    QStringList ProDateien() const
    {
        QStringList dateien;
        QDirIterator it(Dir.path(), {QStringLiteral("*.pro")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            dateien << it.next();
        return dateien;
    }
};

TEST_F(ProtokollLauf, FirstLineEventSavesTheHeaderAndTheEntry)
{
    EineDatei({QStringLiteral("Der Hund bellt"), QStringLiteral("zwei")});
    Starten();
    EXPECT_EQ(Lauf->ProtokollFilename(), Protokolldatei());
    // Starting has put the header in memory only, so no file may exist before the first line is
    // finished.
    EXPECT_FALSE(QFile::exists(Protokolldatei()));
    Tippe(QStringLiteral("Der Hund bellt\r"));
    EXPECT_EQ(tw::test::readFile(Protokolldatei()), Kopf() + "Zeile: 1/2 (Richtig)\rText: Der Hund bellt");
}

TEST_F(ProtokollLauf, CompleteRunAcrossMidnight)
{
    // The start time is taken when the run starts, so the clock is set first. 23:59:00 plus the
    // two minutes below gives 00:01:00 on the next day and a duration of 00:02:00.
    Clock.Time = QDateTime(QDate(2026, 1, 5), QTime(23, 59, 0));
    EineDatei({QStringLiteral("eins"), QStringLiteral("zwei")});
    Starten();
    Tippe(QStringLiteral("eins\r"));
    // Step code 2 goes back and 1 goes forward; the entry names the line being left, here 2/2.
    Lauf->MenuAktWeiterZurueckClick(2);
    Clock.Advance(2 * 60 * 1000);
    Tippe(QStringLiteral("eins\r"));
    // A wrong line does not move the run on, so the forward step afterwards still logs 2/2 and,
    // being on the last line, completes the run.
    Tippe(QStringLiteral("zwie\r"));
    Lauf->MenuAktWeiterZurueckClick(1);
    const QString text = QString::fromLatin1(tw::test::readFile(Protokolldatei()));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Zeile: 1/2 (Richtig)\rText: eins\r\n"
                                             "Zeile: 2/2 (Zurückgesprungen)\rText: zwei\r\n"
                                             "Zeile: 1/2 (Richtig)\rText: eins\r\n"
                                             "Zeile: 2/2 (Falsch)\rText: zwei\r\n"
                                             "Getippt: zwie\r\n"
                                             "Zeile: 2/2 (Übersprungen)\rText: zwei\r\n"
                                             "\r\n"
                                             "Endzeit: 00:01:00\r\n"
                                             "Trainingsdauer: 00:02:00\r\n"
                                             "Das Training ist abgeschlossen.\rTrainierte Zeilen: 2\rFehleingaben: 2")))
        << text.toStdString();
}

TEST_F(ProtokollLauf, SwitchingTheLogOnDuringARunStartsANewHeader)
{
    E.ProtokollS = false;
    EineDatei({QStringLiteral("eins"), QStringLiteral("zwei")});
    Starten();
    Tippe(QStringLiteral("eins\r"));
    EXPECT_FALSE(Lauf->ProtokollLesenMoeglich());
    E.ProtokollS = true;
    // ptNeu starts the entries afresh in memory. The line typed while logging was off is therefore
    // absent from the file.
    Lauf->ProtokollSchreiben(ptNeu);
    EXPECT_FALSE(QFile::exists(Protokolldatei()));
    EXPECT_TRUE(Lauf->ProtokollLesenMoeglich());
    Lauf->MenuAktWeiterZurueckClick(2);
    // The literal is split after \xFC because the following c would otherwise be read as another
    // hex digit.
    EXPECT_EQ(tw::test::readFile(Protokolldatei()), Kopf() + "Zeile: 2/2 (Zur\xFC"
                                                             "ckgesprungen)\rText: zwei");
}

TEST_F(ProtokollLauf, SwitchedOffTheLogIsEmptiedAndNotOffered)
{
    EineDatei({QStringLiteral("eins"), QStringLiteral("zwei")});
    Starten();
    EXPECT_TRUE(Lauf->ProtokollLesenMoeglich());
    // The next line event sees the changed setting and empties the entries instead of adding one.
    E.ProtokollS = false;
    Tippe(QStringLiteral("eins\r"));
    EXPECT_TRUE(Lauf->Protokoll().Eintraege().isEmpty());
    EXPECT_FALSE(Lauf->ProtokollLesenMoeglich());
    Lauf->MenuAktProtokollLesenClick();
    EXPECT_TRUE(Fragen.Dialoge.isEmpty());
    EXPECT_TRUE(ProDateien().isEmpty());
}

TEST_F(ProtokollLauf, UnusableNamesWriteNoFileButKeepTheEntries)
{
    // Each row spoils one part of the file name, which is enough to make the whole name empty.
    struct
    {
        const char *Fall;
        QString Login, Bereich, Titel;
    } faelle[] = {
        {"tab in the file title", QStringLiteral("lena"), QStringLiteral("Grundkurs"), QStringLiteral("Teil\t1")},
        {"leading dot hides the file", QStringLiteral(".lena"), QStringLiteral("Grundkurs"),
         QStringLiteral("Lektion 1")},
        {"path in the logon name", QStringLiteral("../../x"), QStringLiteral("Grundkurs"), QStringLiteral("Lektion 1")},
        {"separator in the area title", QStringLiteral("lena"), QStringLiteral("a/b"), QStringLiteral("Lektion 1")},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Fall);
        Shell.Login = f.Login;
        Bereich({{QStringLiteral("l.txt"), Datei(f.Titel, {QStringLiteral("eins"), QStringLiteral("zwei")})}},
                f.Bereich);
        EXPECT_TRUE(Lauf->ProtokollFilename().isEmpty());
        Starten();
        Tippe(QStringLiteral("eins\r"));
        // Header, start time, empty entry and the line: 4 entries stay readable although nothing
        // is saved.
        EXPECT_EQ(Lauf->Protokoll().Eintraege().size(), 4);
        EXPECT_TRUE(Lauf->Protokoll().Text().contains(QStringLiteral("Benutzername: ") + f.Login));
        EXPECT_TRUE(ProDateien().isEmpty());
        EXPECT_TRUE(Fragen.Informationen.isEmpty());
        QDir(Dir.filePath(QStringLiteral("Trainingstexte"))).removeRecursively();
    }
}

// Every file of the shipped course gets its log, whatever its title holds (colons, umlauts).
TEST_F(ProtokollLauf, EveryShippedFileGetsItsLog)
{
    Kategorie.Load(tw::test::sourceDir() + QStringLiteral("/data/Trainingstexte"), QStringLiteral("*.kat"));
    ASSERT_GT(Kategorie.Count(), 0);
    QStringList geschrieben;
    int dateien = 0;
    for (int k = 0; k < Kategorie.Count(); ++k) {
        Kategorie.SetAktivNr(k);
        Daten.Load(Kategorie.Get(k).Path, QStringLiteral("*.txt *.rtf"));
        for (int d = 0; d < Daten.Count(); ++d, ++dateien) {
            Daten.SetAktivNr(d);
            const QString titel = Kategorie.Get(k).Titel + QStringLiteral(" / ") + Daten.Get(d).Titel;
            Starten();
            Lauf->MenuAktWeiterZurueckClick(1); // the first line event saves the file
            const QString datei = Lauf->ProtokollFilename();
            EXPECT_FALSE(datei.isEmpty()) << titel.toStdString();
            EXPECT_TRUE(QFile::exists(datei)) << titel.toStdString();
            EXPECT_EQ(QFileInfo(datei).fileName(),
                      QStringLiteral("lena_%1_%2.pro").arg(Kategorie.Get(k).Titel, Daten.Get(d).Titel))
                << titel.toStdString();
            geschrieben << datei;
        }
    }
    EXPECT_GE(dateien, 28);
    EXPECT_EQ(ProDateien().size(), dateien);
    // As many different names as runs shows that no two titles share a log, where the later run
    // would replace the earlier one.
    EXPECT_EQ(QSet<QString>(geschrieben.begin(), geschrieben.end()).size(), dateien);
}

TEST_F(ProtokollLauf, ShowingTheLogAfterTheCompletionDialog)
{
    EineDatei({QStringLiteral("eins")});
    Starten();
    // The answer is queued before typing because finishing the only line opens the completion
    // dialog and asks the question within the same call.
    Fragen.Antworten = {mrYes};
    Tippe(QStringLiteral("eins\r"));
    EXPECT_EQ(Fragen.Gefragt, QStringList{QStringLiteral("Soll das Protokoll angezeigt werden?")});
    // Entry 0 is the completion dialog, entry 1 the log viewer. The assertion keeps at(1) within
    // the list.
    ASSERT_EQ(Fragen.Dialoge.size(), 2);
    const TFertigDlgAngaben &viewer = Fragen.Dialoge.at(1);
    EXPECT_FALSE(viewer.SoundS);
    EXPECT_FALSE(viewer.FertigS);
    EXPECT_TRUE(viewer.EndeS);
    EXPECT_EQ(viewer.Text, Lauf->Protokoll().Text());
    EXPECT_TRUE(viewer.Text.endsWith(QStringLiteral("Fehleingaben: 0")));

    Fragen.Antworten = {mrNo}; // asked again, answered No: no viewer
    Lauf->ProtokollAnzeigenFragen();
    EXPECT_EQ(Fragen.Dialoge.size(), 2);
}

TEST_F(ProtokollLauf, OpeningTheLogFolderGoesThroughTheShell)
{
    Lauf->MenuDateiProtokollordnerClick();
    EXPECT_EQ(Shell.Runs, QStringList{Dir.filePath(QStringLiteral("Protokolle/")) + u'|'});
}

TEST_F(ProtokollLauf, ContinuedRunExtendsTheEarlierLog)
{
    EineDatei({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
    Starten();
    Tippe(QStringLiteral("eins\r"));
    Fragen.Antworten = {mrYes};
    Lauf->MenuDateiCloseClick(); // remembers line 2
    // Read now, because the continued run rewrites the same file.
    const QByteArray vorher = tw::test::readFile(Protokolldatei());

    Clock.Advance(3600 * 1000);
    EineDatei({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
    Fragen.Antworten = {mrYes};
    Starten();
    // AktivNr counts from 0, so 1 is the line logged as 2/3.
    ASSERT_EQ(Lauf->AktivNr(), 1);
    Tippe(QStringLiteral("zwei\r"));
    QByteArray gelesen = vorher;
    // Reading back splits at every break, so a single CR returns as CR LF. The CR LF pairs are
    // folded first; otherwise the CR step would turn each pair into two breaks.
    gelesen.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    EXPECT_EQ(tw::test::readFile(Protokolldatei()),
              gelesen + "\r\n\rFortsetzungs-Zeit: 10:00:00\r\nZeile: 2/3 (Richtig)\rText: zwei");
}

} // namespace
