/*
 * Tests how PfadAufloesen finds a file or folder below a base folder when the name is written the
 * Windows way, with backslashes and any mix of case. Real files are laid out in a temporary
 * folder, each name of a table is resolved, and status, path and the part of the name where the
 * search failed are compared. An exact match wins; several matches that differ only in case are
 * reported as ambiguous and not chosen from.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "PfadC.h"
#include "TestSupport.h"

using tw::test::writeFile;

// Names as a course made on Windows writes them, against a folder as it lies on Linux.
TEST(PfadAufloesen, WieUnterWindows)
{
    QTemporaryDir dir;
    // a.mp3 and A.mp3, as well as Texte and TEXTE, must lie side by side, so the test needs a file
    // system that tells case apart.
    for (const char *datei : {"Mp3/grundreihe-01.mp3", "Mp3/Unter/Satz.MP3", "Mp3/a.mp3", "Mp3/A.mp3", "Mp3/übung.mp3",
                              "Mp3/straße.mp3", "Mp3/Texte/x.mp3", "Mp3/TEXTE/x.mp3", "x.mp3"})
        writeFile(dir, QString::fromUtf8(datei), "ID3");
    QDir().mkpath(dir.filePath(QStringLiteral("Mp3/Leer")));
    const QString basis = dir.filePath(QStringLiteral("Mp3"));
    using S = TPfadStatus;
    const auto D = TPfadArt::Datei, O = TPfadArt::Ordner;
    const struct
    {
        const char *name;
        TPfadArt art;
        S status;
        const char *pfad; // below basis; for Fehlt and Mehrdeutig the name as written
        // First part of the name that is missing, ambiguous or of the wrong kind; empty if there
        // is none.
        const char *stelle = "";
    } faelle[] = {
        {"grundreihe-01.mp3", D, S::Gefunden, "grundreihe-01.mp3"},
        {"GRUNDREIHE-01.MP3", D, S::Gefunden, "grundreihe-01.mp3"},
        {"unter\\satz.mp3", D, S::Gefunden, "Unter/Satz.MP3"},
        {"\\Unter\\\\SATZ.mp3\\", D, S::Gefunden, "Unter/Satz.MP3"},
        {".\\Unter\\..\\a.mp3", D, S::Gefunden, "a.mp3"},
        {"a.mp3", D, S::Gefunden, "a.mp3"}, // the exact name wins over A.mp3
        {"ÜBUNG.MP3", D, S::Gefunden, "übung.mp3"},
        {"unter", O, S::Gefunden, "Unter"},
        {"", O, S::Gefunden, ""},
        {"A.MP3", D, S::Mehrdeutig, "A.MP3", "A.MP3"},
        {"texte\\x.mp3", D, S::Mehrdeutig, "texte/x.mp3", "texte"},
        {"fehlt.mp3", D, S::Fehlt, "fehlt.mp3", "fehlt.mp3"},
        {"Fehlt\\satz.mp3", D, S::Fehlt, "Fehlt/satz.mp3", "Fehlt"},
        {"STRASSE.mp3", D, S::Fehlt, "STRASSE.mp3", "STRASSE.mp3"}, // ß is no SS for file names
        {"Unter", D, S::Fehlt, "Unter", "Unter"},                   // a folder is no file
        {"leer", D, S::Fehlt, "leer", "leer"},
        {"grundreihe-01.mp3\\x", D, S::Fehlt, "grundreihe-01.mp3/x", "grundreihe-01.mp3"},
        {"", D, S::Fehlt, ""},
        {"..\\x.mp3", D, S::Ausserhalb, nullptr},
        {"Unter\\..\\..\\x.mp3", D, S::Ausserhalb, nullptr},
        {"..", O, S::Ausserhalb, nullptr},
    };
    for (const auto &f : faelle) {
        const QString name = QString::fromUtf8(f.name);
        const TPfad r = PfadAufloesen(basis + u'/', name, f.art);
        const QString rel = QString::fromUtf8(f.pfad);
        EXPECT_EQ(r.Status, f.status) << f.name;
        EXPECT_EQ(r.Name, name) << f.name;
        // A null pfad stands for an empty result, and "" for the base itself without a slash at
        // the end, although basis is passed with one.
        EXPECT_EQ(r.Pfad, !f.pfad ? QString() : rel.isEmpty() ? basis : basis + u'/' + rel) << f.name;
        EXPECT_EQ(r.Stelle, QString::fromUtf8(f.stelle)) << f.name;
    }
    // Neither file has exactly this name, so both are candidates. In the next check TEXTE matches
    // exactly and wins over Texte, and X.MP3 is then found without regard to case.
    EXPECT_EQ(PfadAufloesen(basis, QStringLiteral("a.MP3"), D).Kandidaten, (QStringList{"A.mp3", "a.mp3"}));
    EXPECT_EQ(PfadAufloesen(basis, QStringLiteral("TEXTE\\X.MP3"), D).Pfad, basis + QStringLiteral("/TEXTE/x.mp3"));
}
