/*
 * Checks the German sentences that sum up a learner's progress, and the helpers they rest on.
 * TrendText groups runs by calendar day, keeps the 14 days ending today, and compares the first
 * with the last day of practice, once for keystrokes per minute and once for errors per 100
 * keystrokes. Separate tests cover the daily sums, the wording of mix-ups and the number formats.
 * Today is passed in as a fixed date, so the results do not depend on the clock.
 */
#include "TrendText.h"
#include "KennzahlenC.h"

#include <gtest/gtest.h>

namespace {

// The 14 days include this one, so they run from 3 to 16 December; a run on the 2nd lies outside.
const QDate Heute(2026, 12, 16);

// A run on day d of December: keystrokes, wrong ones, seconds of typing.
TLaufSumme Lauf(int tag, qint64 anschlaege, qint64 falsche, double sekunden, int monat = 12)
{
    TLaufSumme l;
    l.Beginn = QDateTime(QDate(2026, monat, tag), QTime(14, 30));
    l.Anschlaege = anschlaege;
    l.FalscheAnschlaege = falsche;
    l.TippSekunden = sekunden;
    return l;
}

// One row of the table: the name labels a failure, the runs go in, and the whole text is compared.
struct TFall
{
    const char *Name;
    QVector<TLaufSumme> Laeufe;
    const char *Erwartet;
};

TEST(TrendText, SagtDenVerlaufDerLetztenVierzehnTage)
{
    // Speed is keystrokes times 60 over seconds: 620 in 600 s give 62, and 31 errors in 620 give
    // 5,0. Days between the first and last are ignored, as the 9th in the first comparison. Two
    // runs on one day are summed first: 400 keystrokes in 180 s give 133. Runs without keystrokes
    // make no day of practice, even with typing time. After a long pause the latest earlier day is
    // named instead. Speed and errors choose their days separately, so a day without time can
    // still open the error comparison.
    const TFall faelle[] = {
        {"keine Zeilen", {}, "Noch keine Übungen gespeichert."},
        {"nur Läufe ohne Anschläge", {Lauf(10, 0, 0, 0), Lauf(12, 0, 0, 30)}, "Noch keine Übungen gespeichert."},
        {"schneller und genauer, ungeordnet, der Tag vor der Spanne zählt nicht",
         {Lauf(16, 950, 19, 600), Lauf(2, 100, 50, 600), Lauf(3, 620, 31, 600), Lauf(9, 500, 40, 600)},
         "Tempo in den letzten 14 Tagen von 62 auf 95 Anschläge pro Minute gestiegen. "
         "Fehlerrate in den letzten 14 Tagen von 5,0 auf 2,0 Fehler auf 100 Anschläge gesunken."},
        {"langsamer und ungenauer",
         {Lauf(10, 900, 9, 600), Lauf(15, 600, 30, 600)},
         "Tempo in den letzten 14 Tagen von 90 auf 60 Anschläge pro Minute gesunken. "
         "Fehlerrate in den letzten 14 Tagen von 1,0 auf 5,0 Fehler auf 100 Anschläge gestiegen."},
        // The day's sum, not the mean of its runs' rates (that would be 125).
        {"zwei Läufe eines Tages",
         {Lauf(4, 100, 0, 60), Lauf(4, 300, 0, 120), Lauf(11, 300, 3, 60)},
         "Tempo in den letzten 14 Tagen von 133 auf 300 Anschläge pro Minute gestiegen. "
         "Fehlerrate in den letzten 14 Tagen von 0,0 auf 1,0 Fehler auf 100 Anschläge gestiegen."},
        {"ein Übungstag",
         {Lauf(16, 620, 31, 600), Lauf(16, 0, 0, 0), Lauf(1, 0, 0, 0)},
         "In den letzten 14 Tagen nur ein Übungstag: 62 Anschläge pro Minute, 5,0 Fehler auf 100 Anschläge."},
        {"lange Pause",
         {Lauf(1, 500, 10, 600, 10), Lauf(2, 800, 12, 600, 11)},
         "In den letzten 14 Tagen keine Übungen gespeichert; zuletzt am 2.11.2026: "
         "80 Anschläge pro Minute, 1,5 Fehler auf 100 Anschläge."},
        // An imported log knows the errors but not the time: it counts for the error rate only.
        {"eingelesenes Protokoll ohne Zeit",
         {Lauf(4, 400, 40, 0), Lauf(10, 700, 7, 600), Lauf(16, 800, 8, 600)},
         "Tempo in den letzten 14 Tagen von 70 auf 80 Anschläge pro Minute gestiegen. "
         "Fehlerrate in den letzten 14 Tagen von 10,0 auf 1,0 Fehler auf 100 Anschläge gesunken."},
        {"nur ein Tag mit Zeit",
         {Lauf(4, 400, 40, 0), Lauf(16, 800, 8, 600)},
         "Tempo in den letzten 14 Tagen an einem Übungstag: 80 Anschläge pro Minute. "
         "Fehlerrate in den letzten 14 Tagen von 10,0 auf 1,0 Fehler auf 100 Anschläge gesunken."},
        {"lange Pause, nur eingelesen",
         {Lauf(1, 400, 40, 0, 11)},
         "In den letzten 14 Tagen keine Übungen gespeichert; zuletzt am 1.11.2026: 10,0 Fehler auf 100 Anschläge."},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Name);
        EXPECT_EQ(TrendText(f.Laeufe, Heute).toStdString(), f.Erwartet);
    }
    // Compared as spoken: 62.1 and 62.4 are both 62, 2.04 and 1.96 both 2,0, whatever lies between.
    const QVector<TLaufSumme> gleich = {Lauf(5, 5000, 102, 4830), Lauf(9, 900, 0, 600), Lauf(13, 5000, 98, 4810)};
    // 5000 keystrokes in 4830 s and in 4810 s give 62.1 and 62.4. Comparing the unrounded values
    // would announce a rise from 62 to 62. The 9th, with 90 and no errors, plays no part.
    EXPECT_EQ(TrendText(gleich, Heute).toStdString(),
              "Tempo in den letzten 14 Tagen gleich geblieben bei 62 Anschlägen pro Minute. "
              "Fehlerrate in den letzten 14 Tagen gleich geblieben bei 2,0 Fehlern auf 100 Anschläge.");
}

TEST(TrendText, TagesWerteSummierenNachKalendertag)
{
    // The runs come unsorted and the result is ordered by day. The two runs of the 9th add up to
    // 40 keystrokes, 4 errors and 12 seconds; the default-constructed run adds no day.
    const QVector<TTagesWert> tage =
        TagesWerte({Lauf(9, 10, 1, 5), Lauf(3, 20, 2, 6), Lauf(9, 30, 3, 7), TLaufSumme{}});
    ASSERT_EQ(tage.size(), 2);
    EXPECT_EQ(tage.at(0).Tag, QDate(2026, 12, 3));
    EXPECT_EQ(tage.at(1).Tag, QDate(2026, 12, 9));
    EXPECT_EQ(tage.at(1).Anschlaege, 40);
    EXPECT_EQ(tage.at(1).FalscheAnschlaege, 4);
    EXPECT_DOUBLE_EQ(tage.at(1).TippSekunden, 12);
}

TEST(TrendText, VerwechslungenUndZahlenAufDeutsch)
{
    const struct
    {
        // Expected character first, typed one second, then the count. An empty second field means
        // a character was left out, an empty first one that it was typed in excess. A space is
        // spelled out, since it could not be seen or heard in the text.
        TVerwechslung V;
        const char *Text;
    } faelle[] = {
        {{"r", "e", 1}, "e statt r"},
        {{"r", "", 1}, "r fehlt"},
        {{"", "e", 1}, "e zu viel"},
        {{"E", "e", 1}, "e statt E"},
        {{" ", "x", 1}, "x statt Leerzeichen"},
        {{"", " ", 1}, "Leerzeichen zu viel"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(VerwechslungText(f.V, nullptr).toStdString(), f.Text);
    EXPECT_EQ(TempoZahl(61.5).toStdString(), "62");
    EXPECT_EQ(TempoZahl(1234.4).toStdString(), "1.234");
    // 2.25 is exact in binary, so this pins halves to rounding up; rounding to even would give
    // 2,2. Speeds have no decimals and a dot for thousands, while error rates keep one decimal
    // even for zero.
    EXPECT_EQ(FehlerZahl(2.25).toStdString(), "2,3");
    EXPECT_EQ(FehlerZahl(0).toStdString(), "0,0");
}

} // namespace
