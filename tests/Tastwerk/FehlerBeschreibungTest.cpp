/*
 * Gives FehlerBeschreiben pairs of typed and expected lines and compares the German sentence it
 * returns. The cases in kFaelle run against the shipped speech table, which supplies the spoken
 * names of characters, while the last test passes an empty table.
 */
#include "FehlerBeschreibungC.h"
#include "ShippedTable.h"

#include <gtest/gtest.h>

namespace {

struct Fall
{
    const char *getippt;
    const char *soll;
    // When false, "der hund bellt" passes for "Der Hund bellt".
    bool grossKlein;
    // The whole sentence expected; empty when nothing counts as a mistake.
    const char *satz;
};

// The same typing can give different sentences: "f x)" has a wrong character against "f(x)", but
// against "f (x)" the blank is right and the bracket is missing.
const Fall kFaelle[] = {
    {"Der Hund bellt", "Der Hund bellt", true, ""},
    {"der hund bellt", "Der Hund bellt", false, ""},
    // one character missing, extra, wrong or swapped
    {"Der Hund belt", "Der Hund bellt", true, "Im Wort bellt fehlt ein l."},
    {"Der Hunnd bellt", "Der Hund bellt", true, "Im Wort Hund ist ein n zu viel."},
    {"Der Hunt bellt", "Der Hund bellt", true, "Statt d hast du t getippt."},
    {"Ein Stien", "Ein Stein", true, "Vertauscht: ie statt ei."},
    // case counts only when the line checks it
    {"Der hund bellt", "Der Hund bellt", true, "Hund schreibt man mit großem H."},
    {"DEr Hund", "Der Hund", true, "Der schreibt man mit kleinem e."},
    // spaces
    {"Der  Hund", "Der Hund", true, "Ein Leerzeichen zu viel."},
    {"Der Hu nd", "Der Hund", true, "Im Wort Hund ist ein Leerzeichen zu viel."},
    {"Der Hundbellt", "Der Hund bellt", true, "Nach dem Wort Hund fehlt ein Leerzeichen."},
    {"Der Hund bellt ", "Der Hund bellt", true, "Am Ende ist ein Leerzeichen zu viel."},
    // umlauts, ß and punctuation are named as the speech table says
    {"Die Bar", "Die Bär", true, "Statt ä hast du a getippt."},
    {"Die Strasse", "Die Straße", true, "Statt scharfes S hast du s getippt."},
    {"Ja nein", "Ja, nein", true, "Nach dem Wort Ja fehlt ein Komma."},
    {"f(x", "f(x)", true, "Am Ende fehlt eine Klammer zu."},
    {"f x)", "f(x)", true, "Statt Klammer auf hast du Leerzeichen getippt."},
    {"f x)", "f (x)", true, "Im Wort (x) fehlt eine Klammer auf."},
    // first and last word, lines cut short or typed on
    {"Hnd bellt", "Hund bellt", true, "Im Wort Hund fehlt ein u."},
    {"Der Hund", "Der Hund bellt", true, "Nach dem Wort Hund fehlt noch etwas."},
    {"Der Hund ", "Der Hund bellt", true, "Nach dem Wort Hund fehlt noch etwas."},
    {"Der Hu", "Der Hund bellt", true, "Das Wort Hund ist nicht fertig."},
    {"", "Der Hund", true, "Du hast nichts getippt."},
    {"Der Hund bellt", "Der Hund bellt.", true, "Am Ende fehlt ein Punkt."},
    {"Der Hund bellt laut", "Der Hund bellt", true, "Nach dem Ende der Zeile hast du noch etwas getippt."},
};

TEST(FehlerBeschreibung, SaysTheFirstMistakeInOneSentence)
{
    const auto tabelle = GelieferteTabelle();
    for (const Fall &f : kFaelle) {
        // All cases share one test, so a failure has to name its pair.
        SCOPED_TRACE(std::string(f.getippt) + " / " + f.soll);
        EXPECT_EQ(FehlerBeschreiben(QString::fromUtf8(f.getippt), QString::fromUtf8(f.soll), f.grossKlein, *tabelle)
                      .toStdString(),
                  f.satz);
    }
}

TEST(FehlerBeschreibung, OnlyTheFirstMistakeCounts)
{
    const auto tabelle = GelieferteTabelle();
    // "belt" lacks an l as well, but the t typed for d comes earlier in the line and is the one
    // reported.
    EXPECT_EQ(FehlerBeschreiben("Der Hunt belt", "Der Hund bellt", true, *tabelle), "Statt d hast du t getippt.");
}

TEST(FehlerBeschreibung, WithoutTableCharactersAreSaidThemselves)
{
    const TSpracheCharText leer;
    // The comma is the missing character itself, put in where the shipped table says Komma; the
    // full stop after it ends the sentence.
    EXPECT_EQ(FehlerBeschreiben("Ja nein", "Ja, nein", true, leer), "Nach dem Wort Ja fehlt ein ,.");
}

} // namespace
