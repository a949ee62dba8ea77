/*
 * Drives the built tastwerk-cli as a child process and checks what its inhalt and datei commands
 * report about course folders and single lesson files. Each test prepares or picks a folder,
 * passes its path to RunCli and reads the answer from the CliResult, mostly as JSON and in places
 * as the German text output. Expected values come from three sources: a directory walk with
 * FilesBelow, small files written into a temporary folder, and a checked-in fixture course. The
 * tests share no state, but each run depends on the program lying in binDir, and those without
 * --mp3 also on the Mp3Texte path beside it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "TestSupport.h"

using tw::test::writeFile;

namespace {

// Outcome of one run. The exit code stays -1 when the program did not finish in time or crashed,
// so it cannot be confused with the codes 0, 1 and 2 that the tests expect.
struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
    // Output that is not a JSON object gives an empty object, and lookups in it yield empty
    // arrays, 0 or "". A check for an empty list therefore needs a companion that demands content,
    // such as a count.
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

// Starts the program, waits up to a minute and collects both streams. QProcess buffers them while
// waiting, so they can be read after the exit.
CliResult RunCli(const QStringList &args)
{
    QProcess p;
    // The arguments go over as a list without a shell, so blanks and backslashes in them arrive
    // unchanged.
    p.start(tw::test::binDir() + QStringLiteral("/tastwerk-cli"), args);
    CliResult r;
    if (!p.waitForFinished(60000))
        return r;
    // exitCode() is only meaningful after a normal exit; a crash is mapped to -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Gives the independent view of the disk that the program's listing is compared with. Paths are
// relative to dir, so that they match listed names made relative in the same way, and the set
// drops the order, which the iterator does not guarantee. Name filters ignore letter case unless
// QDir::CaseSensitive is set.
QSet<QString> FilesBelow(const QString &dir, const QStringList &filters, bool recursive)
{
    QSet<QString> names;
    QDirIterator it(dir, filters, QDir::Files,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext())
        names.insert(QDir(dir).relativeFilePath(it.next()));
    return names;
}

} // namespace

TEST(CliInhalt, ShippedTextsAreAllListed)
{
    // Reads the texts in the source tree, so a lesson added there is checked without touching this
    // test.
    const QString source = tw::test::sourceDir() + QStringLiteral("/data/Trainingstexte");
    const CliResult r = RunCli({QStringLiteral("inhalt"), source, QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject doc = r.json();
    // Nothing may be reported as left out; the raw output is printed on failure because it names
    // the file and the reason.
    EXPECT_TRUE(doc[QStringLiteral("Ausgelassen")].toArray().isEmpty()) << r.out.toStdString();
    // Category files are expected only directly in the folder, lessons at any depth below it.
    const QSet<QString> shippedKat = FilesBelow(source, {QStringLiteral("*.kat")}, false);
    const QSet<QString> shippedTexts = FilesBelow(source, {QStringLiteral("*.txt"), QStringLiteral("*.rtf")}, true);
    // Lower bounds keep the set comparisons further down from passing on two empty sets, for
    // instance after a wrong source path. More files may be added without changing them.
    EXPECT_GE(shippedKat.size(), 4);
    EXPECT_GE(shippedTexts.size(), 24);

    QSet<QString> listedKat, listedTexts, kinds;
    QStringList titles;
    for (const QJsonValue &kv : doc[QStringLiteral("Kategorie")].toArray()) {
        const QJsonObject k = kv.toObject();
        // The program reports full paths; they are cut back to the form that FilesBelow returns.
        listedKat.insert(QDir(source).relativeFilePath(k[QStringLiteral("Filename")].toString()));
        titles << k[QStringLiteral("Titel")].toString();
        QStringList fileTitles;
        for (const QJsonValue &dv : k[QStringLiteral("Daten")].toArray()) {
            const QJsonObject d = dv.toObject();
            const QString rel = QDir(source).relativeFilePath(d[QStringLiteral("Filename")].toString());
            listedTexts.insert(rel);
            fileTitles << d[QStringLiteral("Titel")].toString();
            kinds.insert(d[QStringLiteral("Typ")].toString());
            // Demands that each shipped lesson has at least ten line pairs and something to type.
            EXPECT_GE(d[QStringLiteral("Paare")].toInt(), 10) << rel.toStdString();
            EXPECT_GT(d[QStringLiteral("OriginalCount")].toInt(), 0) << rel.toStdString();
        }
        // Compares the reported order with a sorted copy. QString sorts by character, so "10"
        // comes before "2"; numbers in titles need equal width for this to hold.
        QStringList sorted = fileTitles;
        sorted.sort();
        EXPECT_EQ(fileTitles, sorted) << "lessons follow their numbers";
    }
    // Equality works in both directions: a file on disk that is not listed fails, and so does a
    // listed file that is not on disk.
    EXPECT_EQ(listedKat, shippedKat);
    EXPECT_EQ(listedTexts, shippedTexts);
    QStringList sorted = titles;
    sorted.sort();
    EXPECT_EQ(titles, sorted);
    // The shipped lessons together must cover these five text types. Converting the only file of
    // one type makes this fail even though the file stays readable.
    EXPECT_EQ(kinds, (QSet<QString>{"fttAnsi", "fttUtf8", "fttUtf8Bom", "fttUnicode", "fttRtf"}));

    // Without a folder the copy beside the program is read.
    const CliResult installed = RunCli({QStringLiteral("inhalt"), QStringLiteral("--json")});
    ASSERT_EQ(installed.exitCode, 0);
    const QJsonArray copy = installed.json()[QStringLiteral("Kategorie")].toArray();
    // Must hold before at(0) is used. It also ties the installed copy to the source tree: a
    // category added to one of them alone shows up here.
    ASSERT_EQ(copy.size(), titles.size());
    // The path is that of the first category and ends with a slash.
    EXPECT_EQ(copy.at(0).toObject()[QStringLiteral("Path")].toString(),
              tw::test::binDir() + QStringLiteral("/Trainingstexte/Grundreihe/"));
}

TEST(CliInhalt, ShippedAudioMarkersNameFilesInMp3Texte)
{
    const QString source = tw::test::sourceDir() + QStringLiteral("/data/Trainingstexte");
    // Counts marked pairs, while withAudio counts files: one file with three marked pairs gives 3
    // and 1.
    int markers = 0;
    QSet<QString> withAudio;
    for (const QString &rel : FilesBelow(source, {QStringLiteral("*.txt"), QStringLiteral("*.rtf")}, true)) {
        // Starts one process per lesson, since datei takes a single file. rel is relative, so the
        // folder is put in front again.
        const CliResult r = RunCli({QStringLiteral("datei"), source + u'/' + rel, QStringLiteral("--json")});
        ASSERT_EQ(r.exitCode, 0) << rel.toStdString() << r.err.toStdString();
        for (const QJsonValue &pv : r.json()[QStringLiteral("Paare")].toArray()) {
            const QString mp3 = pv.toObject()[QStringLiteral("Mp3Filename")].toString();
            // An empty name means that the pair has no audio, which is the usual case.
            if (mp3.isEmpty())
                continue;
            ++markers;
            withAudio.insert(rel);
            // Without --mp3 the names are resolved to the Mp3Texte folder beside the program. Only
            // the folder and the suffix are checked here, not whether the file exists.
            EXPECT_EQ(QFileInfo(mp3).absolutePath(), tw::test::binDir() + QStringLiteral("/Mp3Texte"));
            EXPECT_TRUE(mp3.endsWith(QStringLiteral(".mp3")));
        }
    }
    // Three to six marked pairs in at most two files are allowed. Adding audio to a shipped lesson
    // may need these bounds raised.
    EXPECT_GE(markers, 3);
    EXPECT_LE(markers, 6);
    EXPECT_LE(withAudio.size(), 2);
}

TEST(CliInhalt, NamesWhatIsLeftOutAndWhy)
{
    QTemporaryDir dir;
    // Line "0" carries the title and line "1" the folder of texts. The next two files each break
    // one of these: one has no title line, the other names a folder that is never created.
    writeFile(dir, QStringLiteral("gut.kat"), "0 Gut\r\n1 Texte\r\n");
    writeFile(dir, QStringLiteral("ohne-titel.kat"), "1 Texte\r\n");
    writeFile(dir, QStringLiteral("ohne-ordner.kat"), "0 Ohne Ordner\r\n1 Fehlt\r\n");
    // b.txt is written before a.txt, so finding "Erste" first below cannot come from the order of
    // creation.
    writeFile(dir, QStringLiteral("Texte/b.txt"), "Zweite\r\nab\r\nab\r\n");
    writeFile(dir, QStringLiteral("Texte/a.txt"), "Erste\r\nHaus\r\nHaus\r\n");
    // A title and one further line make two lines, one short of the minimum of three.
    writeFile(dir, QStringLiteral("Texte/kurz.txt"), "Nur Titel\r\nA\r\n");
    // Has enough lines but another suffix. It appears neither among the lessons nor among the
    // files left out, as the exact lists below show.
    writeFile(dir, QStringLiteral("Texte/andere.md"), "Nicht\r\na\r\nb\r\n");

    const CliResult r = RunCli({QStringLiteral("inhalt"), dir.path(), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray kat = r.json()[QStringLiteral("Kategorie")].toArray();
    // Only gut.kat survives; a category that cannot be used does not make the whole command fail,
    // so the exit code is still 0.
    ASSERT_EQ(kat.size(), 1);
    const QJsonObject k = kat.at(0).toObject();
    EXPECT_EQ(k[QStringLiteral("Titel")].toString(), QStringLiteral("Gut"));
    EXPECT_EQ(k[QStringLiteral("Path")].toString(), dir.path() + QStringLiteral("/Texte/"));
    const QJsonArray daten = k[QStringLiteral("Daten")].toArray();
    ASSERT_EQ(daten.size(), 2);
    const QJsonObject erste = daten.at(0).toObject();
    EXPECT_EQ(erste[QStringLiteral("Titel")].toString(), QStringLiteral("Erste"));
    // One pair with the four letters of "Haus" counts 5, so the total is more than the number of
    // letters. The text output below calls the same value Anschläge.
    EXPECT_EQ(erste[QStringLiteral("OriginalCount")].toInt(), 5);
    EXPECT_EQ(erste[QStringLiteral("Paare")].toInt(), 1);
    EXPECT_EQ(erste[QStringLiteral("Typ")].toString(), QStringLiteral("fttAnsi"));

    // Keyed by bare file name, because the reported paths contain the random temporary folder.
    // QMap keeps its keys sorted, so the comparison does not depend on the order of the report.
    QMap<QString, QString> grund;
    for (const QJsonValue &av : r.json()[QStringLiteral("Ausgelassen")].toArray())
        grund[QFileInfo(av.toObject()[QStringLiteral("Filename")].toString()).fileName()] =
            av.toObject()[QStringLiteral("Grund")].toString();
    EXPECT_EQ(grund.keys(), (QStringList{"kurz.txt", "ohne-ordner.kat", "ohne-titel.kat"}));
    // Only the beginning of each reason is fixed; details may follow it.
    EXPECT_TRUE(grund[QStringLiteral("kurz.txt")].startsWith(QStringLiteral("weniger als drei Zeilen")));
    EXPECT_TRUE(grund[QStringLiteral("ohne-ordner.kat")].startsWith(QStringLiteral("Ordner fehlt")));
    EXPECT_TRUE(grund[QStringLiteral("ohne-titel.kat")].startsWith(QStringLiteral("kein Titel")));

    // Same folder without --json: the readable form must carry the same figures and reasons.
    const CliResult text = RunCli({QStringLiteral("inhalt"), dir.path()});
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.contains(QStringLiteral("Texte/a.txt: 1 Zeilenpaare, 5 Anschläge, fttAnsi")))
        << text.out.toStdString();
    // The line break and the two blanks in front make sure that the file has an indented line of
    // its own.
    EXPECT_TRUE(text.out.contains(QStringLiteral("\n  Texte/kurz.txt: weniger als drei Zeilen")));
}

// Separates the two failure codes: 1 when a named folder cannot be found, 2 when the command line
// itself is wrong.
TEST(CliInhalt, Errors)
{
    QTemporaryDir dir;
    const CliResult missing = RunCli({QStringLiteral("inhalt"), dir.filePath(QStringLiteral("fehlt"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("wurde nicht gefunden")));

    // Neither "a" nor "b" is created by this test, yet the expected code is 2: one folder too many
    // counts as a usage error and not as a missing folder.
    EXPECT_EQ(RunCli({QStringLiteral("inhalt"), QStringLiteral("a"), QStringLiteral("b")}).exitCode, 2);
    EXPECT_EQ(RunCli({QStringLiteral("datei")}).exitCode, 2);

    // filePath() above only built a name, so the folder is still empty. An empty folder is no
    // error: the exit code is 0 and a message says that nothing was found.
    const CliResult empty = RunCli({QStringLiteral("inhalt"), dir.path()});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_TRUE(empty.out.contains(QStringLiteral("Es wurde kein Trainingsbereich gefunden!")));
}

TEST(CliDatei, ShowsPairsAndFlagsMissingAudio)
{
    QTemporaryDir dir;
    // After the title line come three lines: "Satz" with an audio marker, its partner "Satz", and
    // "Ohne" without a partner.
    const QString file =
        writeFile(dir, QStringLiteral("l.txt"), "{{+}} Lektion\r\nSatz {{gibt-es-nicht.mp3}}\r\nSatz\r\nOhne\r\n");
    const CliResult r = RunCli({QStringLiteral("datei"), file, QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject doc = r.json();
    // The {{+}} is removed from the title.
    EXPECT_EQ(doc[QStringLiteral("Titel")].toString(), QStringLiteral("Lektion"));
    // "Satz" has four letters like "Haus", which counts 5 in NamesWhatIsLeftOutAndWhy. The marker
    // and the pair with the missing partner thus add nothing.
    EXPECT_EQ(doc[QStringLiteral("OriginalCount")].toInt(), 5);
    EXPECT_EQ(doc[QStringLiteral("Typ")].toString(), QStringLiteral("fttAnsi"));
    const QJsonArray paare = doc[QStringLiteral("Paare")].toArray();
    // Three text lines give two pairs; the second is filled up with "-" as its B side.
    ASSERT_EQ(paare.size(), 2);
    const QJsonObject p0 = paare.at(0).toObject();
    EXPECT_EQ(p0[QStringLiteral("A")].toString(), QStringLiteral("Satz"));
    EXPECT_EQ(p0[QStringLiteral("Mp3Filename")].toString(),
              tw::test::binDir() + QStringLiteral("/Mp3Texte/gibt-es-nicht.mp3"));
    // The name is still given in full although the file is missing, so that a reader can see where
    // it was looked for.
    EXPECT_TRUE(p0[QStringLiteral("Mp3Fehlt")].toBool());
    EXPECT_TRUE(p0[QStringLiteral("AStimme2S")].toBool());
    EXPECT_TRUE(p0[QStringLiteral("BStimme2S")].toBool());
    const QJsonObject p1 = paare.at(1).toObject();
    EXPECT_EQ(p1[QStringLiteral("B")].toString(), QStringLiteral("-"));
    // A pair without a marker has no audio that could be missing.
    EXPECT_FALSE(p1[QStringLiteral("Mp3Fehlt")].toBool());

    const CliResult text = RunCli({QStringLiteral("datei"), file});
    EXPECT_TRUE(text.out.contains(QStringLiteral("gibt-es-nicht.mp3  (fehlt!)"))) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Fehlende Audiodateien: 1")));

    // The same short file that inhalt merely lists as left out, with code 0, is an error with code
    // 1 when it is asked for directly.
    const CliResult kurz = RunCli({QStringLiteral("datei"), writeFile(dir, QStringLiteral("k.txt"), "T\r\nA\r\n")});
    EXPECT_EQ(kurz.exitCode, 1);
    EXPECT_TRUE(kurz.err.contains(QStringLiteral("weniger als drei Zeilen")));
    const CliResult fehlt = RunCli({QStringLiteral("datei"), dir.filePath(QStringLiteral("x.txt"))});
    EXPECT_EQ(fehlt.exitCode, 1);
    EXPECT_TRUE(fehlt.err.contains(QStringLiteral("Datei fehlt")));
}

// A course copied from a Windows machine: CR LF, Windows-1252 and UTF-16 files, a WordPad
// RTF, folders and audio texts named in other letter case and with backslashes.
TEST(CliInhalt, WindowsKursWirdVollstaendigGelesen)
{
    const QString kurs = tw::test::sourceDir() + QStringLiteral("/tests/content/fixtures/windows-kurs");
    // The audio folder lies in the fixture and not beside the program, hence --mp3 in each run.
    const QString mp3 = kurs + QStringLiteral("/Mp3Texte");
    const CliResult r = RunCli({QStringLiteral("inhalt"), kurs + QStringLiteral("/Trainingstexte"),
                                QStringLiteral("--mp3"), mp3, QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject doc = r.json();
    EXPECT_TRUE(doc[QStringLiteral("Ausgelassen")].toArray().isEmpty()) << r.out.toStdString();
    // Maps file name to text type. The three names differ, so no entry overwrites another.
    QMap<QString, QString> typen;
    QStringList bereiche;
    int paare = 0;
    for (const QJsonValue &kv : doc[QStringLiteral("Kategorie")].toArray()) {
        bereiche << kv.toObject()[QStringLiteral("Titel")].toString();
        for (const QJsonValue &dv : kv.toObject()[QStringLiteral("Daten")].toArray()) {
            const QJsonObject d = dv.toObject();
            typen[QFileInfo(d[QStringLiteral("Filename")].toString()).fileName()] = d[QStringLiteral("Typ")].toString();
            paare += d[QStringLiteral("Paare")].toInt();
            // In the output of inhalt, Mp3Fehlt is a list per lesson; in that of datei it is a yes
            // or no per pair.
            EXPECT_TRUE(d[QStringLiteral("Mp3Fehlt")].toArray().isEmpty()) << r.out.toStdString();
        }
    }
    EXPECT_EQ(bereiche, (QStringList{"Grundkurs für Einsteiger", "Sätze und Briefe"}));
    EXPECT_EQ(typen, (QMap<QString, QString>{
                         {"LEKTION1.TXT", "fttAnsi"}, {"Lektion2.Txt", "fttUnicode"}, {"Brief.RTF", "fttRtf"}}));
    // The sum over the three lessons, 7 pairs, so a lesson cut short by a misread encoding or line
    // ending is noticed.
    EXPECT_EQ(paare, 3 + 2 + 2);

    // Every audio text is the file as it lies on disk.
    QStringList gefunden;
    // The order of this list fixes the order in which names are collected, and the comparison at
    // the end relies on it.
    for (const QString rel : {"Basis/LEKTION1.TXT", "Basis/Lektion2.Txt", "texte/Briefe/Brief.RTF"}) {
        const CliResult d = RunCli({QStringLiteral("datei"), kurs + QStringLiteral("/Trainingstexte/") + rel,
                                    QStringLiteral("--mp3"), mp3, QStringLiteral("--json")});
        ASSERT_EQ(d.exitCode, 0) << d.err.toStdString();
        for (const QJsonValue &pv : d.json()[QStringLiteral("Paare")].toArray()) {
            const QJsonObject p = pv.toObject();
            EXPECT_FALSE(p[QStringLiteral("Mp3Fehlt")].toBool())
                << p[QStringLiteral("Mp3Grund")].toString().toStdString();
            if (!p[QStringLiteral("Mp3Filename")].toString().isEmpty())
                gefunden << QDir(mp3).relativeFilePath(p[QStringLiteral("Mp3Filename")].toString());
        }
    }
    // Four of the seven pairs have audio.
    EXPECT_EQ(gefunden, (QStringList{"grundreihe-01.mp3", "worte/GRUESSE.MP3", "Strasse.Mp3", "briefe/OMA.MP3"}));
}

TEST(CliInhalt, NenntMehrdeutigeUndHinausfuehrendeNamen)
{
    QTemporaryDir dir;
    // These two names differ only in letter case and must both exist, which needs a file system
    // that tells cases apart. The folders Texte and TEXTE below need the same.
    writeFile(dir, QStringLiteral("Kurs/Mp3Texte/satz.mp3"), "ID3");
    writeFile(dir, QStringLiteral("Kurs/Mp3Texte/SATZ.mp3"), "ID3");
    writeFile(dir, QStringLiteral("Kurs/geheim.mp3"), "ID3");
    // "basis" is found as the folder Basis: another letter case is accepted as long as just one
    // name matches.
    writeFile(dir, QStringLiteral("Kurs/Trainingstexte/gut.kat"), "0 Gut\r\n1 basis\r\n");
    writeFile(dir, QStringLiteral("Kurs/Trainingstexte/zwei.kat"), "0 Zwei\r\n1 texte\r\n");
    // The folder named here does exist, but it lies outside Trainingstexte, so the entry is
    // refused for where it leads and not for being missing.
    writeFile(dir, QStringLiteral("Kurs/Trainingstexte/hinaus.kat"), "0 Hinaus\r\n1 ..\\Mp3Texte\r\n");
    QDir().mkpath(dir.filePath(QStringLiteral("Kurs/Trainingstexte/Texte")));
    QDir().mkpath(dir.filePath(QStringLiteral("Kurs/Trainingstexte/TEXTE")));
    // Three pairs for three outcomes: Satz.MP3 fits two files and neither exactly, ..\geheim.mp3
    // leads out of the audio folder, and satz.mp3 is an exact match.
    writeFile(dir, QStringLiteral("Kurs/Trainingstexte/Basis/l.txt"),
              "L\r\nEins {{Satz.MP3}}\r\nEins\r\nZwei {{..\\geheim.mp3}}\r\nZwei\r\nDrei {{satz.mp3}}\r\nDrei\r\n");
    const QString mp3 = dir.filePath(QStringLiteral("Kurs/Mp3Texte"));

    const CliResult r = RunCli(
        {QStringLiteral("inhalt"), dir.filePath(QStringLiteral("Kurs/Trainingstexte")), QStringLiteral("--mp3"), mp3});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The full lines are compared with their indent: four blanks for a pair inside a lesson, two
    // for a category left out. Candidates are listed with capitals first. The last entry has no
    // line end, so text may follow it.
    for (const char *zeile :
         {"    Audiodatei fehlt (Zeilenpaar 1): \"Satz.MP3\" ist mehrdeutig: \"Satz.MP3\" passt auf \"SATZ.mp3\", "
          "\"satz.mp3\" (nur Groß- und Kleinschreibung verschieden)\n",
          "    Audiodatei fehlt (Zeilenpaar 2): \"..\\geheim.mp3\" führt mit \"..\" aus dem Ordner hinaus\n",
          "  hinaus.kat: Ordner fehlt: \"..\\Mp3Texte\" führt mit \"..\" aus dem Ordner hinaus\n",
          "  zwei.kat: Ordner fehlt: \"texte\" ist mehrdeutig: \"texte\" passt auf \"TEXTE\", \"Texte\""})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(zeile))) << zeile << "\n" << r.out.toStdString();
    // Two files also match satz.mp3 when case is ignored, but an exact match wins over the
    // ambiguity.
    EXPECT_FALSE(r.out.contains(QStringLiteral("Zeilenpaar 3"))) << "the exact name is taken";

    const CliResult d =
        RunCli({QStringLiteral("datei"), dir.filePath(QStringLiteral("Kurs/Trainingstexte/Basis/l.txt")),
                QStringLiteral("--mp3"), mp3, QStringLiteral("--json")});
    ASSERT_EQ(d.exitCode, 0) << d.err.toStdString();
    const QJsonArray paare = d.json()[QStringLiteral("Paare")].toArray();
    ASSERT_EQ(paare.size(), 3);
    // An ambiguous name counts as missing; neither of the two candidates is picked.
    EXPECT_TRUE(paare.at(0).toObject()[QStringLiteral("Mp3Fehlt")].toBool());
    // Leading out of the folder plays nothing, although the file exists.
    EXPECT_EQ(paare.at(1).toObject()[QStringLiteral("Mp3Filename")].toString(), QString());
    EXPECT_TRUE(paare.at(1).toObject()[QStringLiteral("Mp3Fehlt")].toBool());
    EXPECT_EQ(paare.at(2).toObject()[QStringLiteral("Mp3Filename")].toString(), mp3 + QStringLiteral("/satz.mp3"));
    // --mp3 as the last argument has no value, which is a usage error with code 2.
    EXPECT_EQ(RunCli({QStringLiteral("datei"), dir.filePath(QStringLiteral("Kurs/Trainingstexte/Basis/l.txt")),
                      QStringLiteral("--mp3")})
                  .exitCode,
              2);
}
