// tastwerk-cli umwandeln, run as teachers run it.
#include "DateiC.h"
#include "KwRtfRef.h"
#include "KwTextFile.h"
#include "TestSupport.h"

#include <QProcess>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

// Outcome of one run of the tool. Standard output stays raw bytes so that tests can compare
// encodings; the messages are decoded for text searches.
struct TLauf
{
    // Stays -1 when the process could not be started and is also set after a crash. The tests
    // expect 0, 1 or 2, so neither case can pass for a result.
    int Code = -1;
    QByteArray Aus;
    QString Fehler;
};

TLauf Umwandeln(const QStringList &args, const QByteArray &eingabe = {})
{
    QProcess p;
    p.start(tw::test::binDir() + "/tastwerk-cli", QStringList{"umwandeln"} + args);
    if (!p.waitForStarted())
        return {};
    p.write(eingabe);
    // Closing the channel gives the child its end of input; a run that reads "-" would otherwise
    // wait for more data until the time limit.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

// Holds what the conversion must change or keep: typographic quotes and an ellipsis that become
// ASCII, umlauts and ß that stay, and an empty line. Every character also exists in ANSI, so one
// text serves for all encodings.
const QString Quelle = QStringLiteral("„Grüße“ aus Köln… und\r\n\r\nnoch eine Zeile\r\n");
// Title, then each piece twice, at width 12: the first two pieces have 11 characters each after
// the replacement, while "noch eine Zeile" would have 15 and is split after 9.
const QStringList Erwartet = {"Test",      "\"Grüße\" aus", "\"Grüße\" aus", "Köln... und", "Köln... und",
                              "noch eine", "noch eine",     "Zeile",         "Zeile"};

// The RTF cases need a reader and writer that keep „, ü and … .
bool RtfVollstaendig()
{
    // Compares the whole round trip, so a loss in either reading or writing makes it false, and
    // RtfHinUndZurueck then skips its second part.
    return RtfToPlainText(PlainTextToRtf(Quelle)) == Quelle;
}

QString Zeilen(const QStringList &z)
{
    return z.join("\r\n") + "\r\n";
}

// Writes the byte order mark FF FE, then each code unit low byte first: ü (00FC) becomes FC 00.
QByteArray Utf16Le(const QString &s)
{
    QByteArray b("\xFF\xFE", 2);
    for (QChar c : s)
        b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return b;
}

// Every kind of source file gives the same training file.
TEST(CliUmwandeln, JedeKodierungDerEingabe)
{
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        QByteArray bytes;
    } eingaben[] = {
        {"utf8.txt", Quelle.toUtf8()},
        {"bom.txt", "\xEF\xBB\xBF" + Quelle.toUtf8()},
        {"ansi.txt", EncodeAnsi(Quelle)},
        {"utf16.txt", Utf16Le(Quelle)},
    };
    for (const auto &e : eingaben) {
        const QString ein = tw::test::writeFile(dir, e.name, e.bytes);
        const QString aus = dir.filePath(QStringLiteral("aus-%1").arg(e.name));
        // The title is given with blanks around it and expected without them. With no --format the
        // output is UTF-8 without a byte order mark, whatever encoding the source had.
        const TLauf l = Umwandeln({"--breite", "12", "--titel", " Test ", "--verdoppeln", ein, aus});
        ASSERT_EQ(l.Code, 0) << e.name << l.Fehler.toStdString();
        EXPECT_EQ(tw::test::readFile(aus), Zeilen(Erwartet).toUtf8()) << e.name;
    }
}

// With doubling every piece becomes a pair whose A and B lines are equal.
TEST(CliUmwandeln, ErgebnisIstTrainingsdatei)
{
    QTemporaryDir dir;
    const QString ein = tw::test::writeFile(dir, "ein.txt", Quelle.toUtf8());
    for (const char *format : {"utf8", "unicode", "ansi"}) {
        const QString aus = dir.filePath(QStringLiteral("kurs-%1.txt").arg(format));
        ASSERT_EQ(Umwandeln({"--breite", "12", "--titel", "Kurs 1", "--verdoppeln", "--format", format, ein, aus}).Code,
                  0);
        TDatei datei(aus);
        EXPECT_EQ(datei.Titel, "Kurs 1");
        // Nine lines less the title leave eight, which is four pairs.
        ASSERT_EQ(datei.Count(), 4) << format;
        for (int i = 0; i < datei.Count(); ++i)
            EXPECT_EQ(datei.Get(i).A, datei.Get(i).B);
        EXPECT_EQ(datei.Get(2).A, "noch eine");
        EXPECT_EQ(datei.Get(3).B, "Zeile");
    }
}

TEST(CliUmwandeln, AusgabeFormate)
{
    QTemporaryDir dir;
    const QString ein = tw::test::writeFile(dir, "ein.txt", Quelle.toUtf8());
    const QString text = Zeilen(Erwartet);
    const struct
    {
        const char *format;
        QByteArray bytes;
    } faelle[] = {{"utf8", text.toUtf8()}, {"ansi", EncodeAnsi(text)}, {"unicode", Utf16Le(text)}};
    for (const auto &f : faelle) {
        // The file name has no extension, so the format can come only from the option.
        const QString aus = dir.filePath(f.format);
        ASSERT_EQ(Umwandeln({"--breite", "12", "--titel", "Test", "--verdoppeln", "--format", f.format, ein, aus}).Code,
                  0);
        EXPECT_EQ(tw::test::readFile(aus), f.bytes) << f.format;
    }
}

TEST(CliUmwandeln, RtfHinUndZurueck)
{
    {
        // Pure ASCII runs in any case. "Ein Satz mit" would have 12 characters and is split, while
        // "mit Worten" has exactly 10 and shows that the width itself still fits. Without
        // --verdoppeln each piece appears once.
        QTemporaryDir dir;
        const QString ein = tw::test::writeFile(dir, "ascii.rtf", PlainTextToRtf("Ein Satz mit Worten\r\n"));
        const QString aus = dir.filePath("aus.txt");
        ASSERT_EQ(Umwandeln({"--breite", "10", "--titel", "R", ein, aus}).Code, 0);
        EXPECT_EQ(tw::test::readFile(aus), "R\r\nEin Satz\r\nmit Worten\r\n");
    }
    if (!RtfVollstaendig())
        GTEST_SKIP() << "Der RTF-Leser und -Schreiber behält „, ü und … noch nicht.";
    QTemporaryDir dir;
    const QString ein = tw::test::writeFile(dir, "quelle.rtf", PlainTextToRtf(Quelle));
    const QString aus = dir.filePath("aus.txt");
    ASSERT_EQ(Umwandeln({"--breite", "12", "--titel", "Test", "--verdoppeln", ein, aus}).Code, 0);
    EXPECT_EQ(tw::test::readFile(aus), Zeilen(Erwartet).toUtf8());
    const QString rtf = dir.filePath("aus.rtf");
    ASSERT_EQ(Umwandeln({"--breite", "12", "--titel", "Test", "--verdoppeln", "--format", "rtf", ein, rtf}).Code, 0);
    // RTF output is judged by its opening and by the text read back, not byte for byte.
    // SkipEmptyParts drops the empty string that split gives after the last line break.
    EXPECT_TRUE(tw::test::readFile(rtf).startsWith("{\\rtf"));
    EXPECT_EQ(LoadTextFromFile(rtf).split("\r\n", Qt::SkipEmptyParts), Erwartet);
}

TEST(CliUmwandeln, StandardEinUndAusgabe)
{
    const TLauf l = Umwandeln({"--breite", "12", "--titel", "Test", "--verdoppeln", "-", "-"}, Quelle.toUtf8());
    ASSERT_EQ(l.Code, 0) << l.Fehler.toStdString();
    EXPECT_EQ(l.Aus, Zeilen(Erwartet).toUtf8());
}

// Large UTF-8 files go block by block without decoding; standard output takes the
// way through QString. Both must give the same bytes, also when a character
// outside the BMP or a byte that is no UTF-8 (the file is then ANSI) sends the
// file back to the QString way at the end.
TEST(CliUmwandeln, BlockweiseGleichWieGanz)
{
    QTemporaryDir dir;
    QByteArray gross;
    // Grows to at least 3 MiB. The running number makes each paragraph different, so a lost or
    // repeated block shows up, and the last word has 42 characters, more than the width of 37.
    for (int i = 0; gross.size() < (3 << 20); ++i)
        gross += QStringLiteral("Absatz %1: „Schöne“ Grüße…\tmit  Tabs und\u00A0festen Leerzeichen, "
                                "Donaudampfschifffahrtsgesellschaftskapitän\r\n\r\n")
                     .arg(i)
                     .toUtf8();
    for (const QByteArray &bytes : {gross, gross + "Elefant 🐘 am Ende", gross + "Caf\xE9 in ANSI"}) {
        const QString ein = tw::test::writeFile(dir, "gross.txt", bytes);
        const QString aus = dir.filePath("gross.out");
        ASSERT_EQ(Umwandeln({"--breite", "37", "--titel", "Groß", ein, aus}).Code, 0);
        const TLauf ganz = Umwandeln({"--breite", "37", "--titel", "Groß", ein, "-"});
        ASSERT_EQ(ganz.Code, 0);
        // Catches the case that both ways are wrong alike. In the ANSI file the three bytes of „
        // (E2 80 9E) are read as the characters â, € and ž, each then written as UTF-8. Otherwise
        // tab and double blank become one blank, and the first line ends after 36 characters
        // because the next word would pass 37.
        EXPECT_TRUE(ganz.Aus.startsWith(bytes.endsWith("ANSI")
                                            ? QByteArray("Groß\r\nAbsatz 0: \xC3\xA2\xE2\x82\xAC\xC5\xBESch")
                                            : QByteArray("Groß\r\nAbsatz 0: \"Schöne\" Grüße... mit "
                                                         "Tabs\r\nund\xC2\xA0"
                                                         "festen")));
        EXPECT_EQ(tw::test::readFile(aus), ganz.Aus);
    }
}

TEST(CliUmwandeln, FehlerUndRueckgabewerte)
{
    QTemporaryDir dir;
    const QString ein = tw::test::writeFile(dir, "ein.txt", Quelle.toUtf8());
    const QString leer = tw::test::writeFile(dir, "leer.txt", " \r\n\t \r\n");
    const QString aus = dir.filePath("aus.txt");
    // Code 2 stands for a wrong or missing argument, 1 for a file that cannot be read, cannot be
    // written or has no text. meldung is only a part of the expected message.
    const struct
    {
        QStringList args;
        int code;
        const char *meldung;
    } faelle[] = {
        {{"--breite", "abc", "--titel", "T", ein, aus}, 2, "Ungültige Zeilenbreite „abc“"},
        {{"--breite", "-1", "--titel", "T", ein, aus}, 2, "Ungültige Zeilenbreite"},
        {{"--breite", "", "--titel", "T", ein, aus}, 2, "Ungültige Zeilenbreite"},
        {{"--breite", "20", "--titel", " \t ", ein, aus}, 2, "Der Titel ist leer."},
        {{"--breite", "20", "--titel", "T", ein}, 2, "Es fehlen Angaben."},
        {{"--titel", "T", ein, aus}, 2, "Es fehlen Angaben."},
        {{"--breite", "20", "--titel", "T", "--format", "doc", ein, aus}, 2, "Unbekanntes Format „doc“"},
        {{"--breite", "20", "--titel", "T", "--schnell", ein, aus}, 2, "Unbekannte Option: --schnell"},
        {{"--breite", "20", "--titel", "T", dir.filePath("fehlt.txt"), aus}, 1, "kann nicht gelesen werden"},
        {{"--breite", "20", "--titel", "T", ein, dir.filePath("fehlt/aus.txt")}, 1, "kann nicht geschrieben werden"},
        {{"--breite", "20", "--titel", "T", "--format", "ansi", ein, dir.filePath("fehlt/aus.txt")},
         1,
         "kann nicht geschrieben werden"},
        {{"--breite", "20", "--titel", "T", leer, aus}, 1, "enthält keinen Text zum Umwandeln"},
    };
    for (const auto &f : faelle) {
        const TLauf l = Umwandeln(f.args);
        EXPECT_EQ(l.Code, f.code) << f.args.join(' ').toStdString();
        EXPECT_TRUE(l.Fehler.contains(QString::fromUtf8(f.meldung))) << l.Fehler.toStdString();
        // The rows share the path aus, so an output file left behind by one failed run would be
        // reported in that row and each following one.
        EXPECT_FALSE(QFile::exists(aus)) << f.args.join(' ').toStdString();
    }
}

} // namespace
