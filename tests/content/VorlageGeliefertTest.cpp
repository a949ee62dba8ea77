// Real training lines through the analysis with the table that ships with the trainer:
// a change of either that changes what a learner hears shows up here.
#include <gtest/gtest.h>

#include "QStringDruck.h"

#include "TestSupport.h"
#include "VorlageC.h"

namespace {

// Hands the loaded table over to the TVorlage, which owns it from then on. A failed load is
// reported with EXPECT because the ASSERT macros return without a value and cannot stand in a
// function that returns one.
std::unique_ptr<TVorlage> MitGelieferterTabelle()
{
    auto t = std::make_unique<TSpracheCharText>();
    t->Filename = tw::test::sourceDir() + QStringLiteral("/data/Config/SpracheCharText.txt");
    EXPECT_TRUE(t->LoadListe());
    return std::make_unique<TVorlage>(std::move(t));
}

} // namespace

TEST(VorlageGeliefert, TrainingLinesSoundAsExpected)
{
    // The comparison is exact, blanks included: the mixed-case "MwSt" is spelled letter by letter
    // and begins with a blank of its own, hence the two blanks after "Prozent". After a colon the
    // case of the next word is announced, as in "Doppelpunkt klein asdf", but not that of the word
    // after it.
    const std::pair<const char *, const char *> faelle[] = {
        {"Der Hund läuft schnell über die Straße.", "Der Hund läuft schnell über die Straße Punkt"},
        {"„Komm her!“, rief sie – und lachte.",
         "Anführungszeichen unten dann Komm her Ausrufezeichen dann Anführungszeichen oben Komma rief sie "
         "Gedankenstrich und lachte Punkt"},
        {"Am 3. Mai 2024 kostet es 12,50 € (inkl. 19 % MwSt.).",
         "Am Zahl 3 Punkt Mai Zahl 2024 kostet es Zahl 12,50 Euro Klammer auf inkl Punkt Zahl 19 Prozent  "
         "groß M klein w groß S klein t Wortende Punkt Klammer zu Punkt"},
        {"Haus- und Gartentür: E-Mail an info@beispiel.de schicken!",
         "Haus Ergänzungsstrich und Gartentür Doppelpunkt groß E Bindestrich Mail an info dann ät dann "
         "beispiel Punkt dann de schicken Ausrufezeichen"},
        {"Wer? Wie? Was? -- \"Das\", sagte er, \"ist alles.\"",
         "Wer Fragezeichen Wie Fragezeichen Was Fragezeichen Strich Strich Anführungszeichen auf Das "
         "Anführungszeichen zu Komma sagte er Komma Anführungszeichen auf ist alles Punkt Anführungszeichen "
         "zu"},
        {"Bitte tippe: asdf jklö ASDF JKLÖ",
         "Bitte tippe Doppelpunkt klein asdf jklö alles groß A S D F Wortende alles groß J K L Ö Wortende"},
        {"Agent 007 misst -5 °C; Café à la carte.",
         "Agent Zahl 0 0 7 misst Minus Zahl 5 Grad dann groß C Semikolon Café e Akut klein a Gravis la carte "
         "Punkt"},
        {"Zeile eins\nZeile zwei\r\n\r\nNeuer Absatz", "Zeile eins neue Zeile Zeile zwei Leerzeile Neuer Absatz"},
    };
    // One object serves all lines, so each Split must replace the result of the line before.
    auto v = MitGelieferterTabelle();
    for (const auto &[text, erwartet] : faelle) {
        v->Split(QString::fromUtf8(text));
        EXPECT_EQ(v->GetSprichSlStr(), QString::fromUtf8(erwartet)) << text;
    }
}

TEST(VorlageGeliefert, TableCoversKeyboardPunctuationAndTheFixedRoles)
{
    auto v = MitGelieferterTabelle();
    const TSpracheCharText &t = v->SpracheCharText();
    // Every printable ASCII character that is not a letter or digit has a spoken name.
    for (char16_t c = 0x21; c < 0x7F; ++c) {
        if (QChar(c).isLetterOrNumber())
            continue;
        EXPECT_FALSE(t.FindCharStr(QString(QChar(c)), 0).isEmpty()) << char(c);
    }
    for (const char16_t c : {u'§', u'€', u'°', u'µ', u'„', u'“', u'–', u'—', u'…', u'\u00a0', u'ß'})
        EXPECT_FALSE(t.FindCharStr(QString(QChar(c)), 0).isEmpty()) << int(c);

    // The order is that of the Zusatz numbers Split gives to dashes: 1 standing alone, 2 at one
    // end of a word, 3 between words, 4 before a digit, 5 for several in a row.
    const QStringList strich = {"Gedankenstrich", "Ergänzungsstrich", "Bindestrich", "Minus", "Strich"};
    for (int zusatz = 1; zusatz <= 5; ++zusatz)
        EXPECT_EQ(t.FindCharStr(u"-", zusatz), strich[zusatz - 1]);
    // Zusatz 1 is the opening quote and 2 the closing one; a learner could not tell them apart if
    // both sounded the same.
    EXPECT_NE(t.FindCharStr(u"\"", 1), t.FindCharStr(u"\"", 2));
    EXPECT_FALSE(t.GetZeilenschaltung(1).isEmpty());
    EXPECT_FALSE(t.GetLeerzeile(1).isEmpty());
    // Collects three accents and six other roles. removeDuplicates returns how many texts it
    // dropped, so 0 means that all nine differ.
    QStringList rollen;
    for (int i = 1; i <= 3; ++i)
        rollen << t.GetAkzent(i);
    for (int i = 1; i <= 6; ++i)
        rollen << t.GetSonstiges(i);
    EXPECT_EQ(rollen.removeDuplicates(), 0) << rollen.join(u'|').toStdString();
}

TEST(VorlageGeliefert, ControlCharactersAndLoneSurrogatesAreNeverSpoken)
{
    auto v = MitGelieferterTabelle();
    QString text = QStringLiteral("x? ?\t ?. 0?7");
    // The question marks in the literal only hold places. They are overwritten by index, two with
    // halves of a surrogate pair and two with control characters, among them NUL.
    text[1] = QChar(0xD800);
    text[3] = QChar(0x01);
    text[6] = QChar(0xDC00);
    text[10] = QChar(0);
    v->Split(text);
    std::vector<std::pair<int, int>> positionen;
    for (const TVorlageWortRec &w : v->Wort)
        positionen.emplace_back(w.ReSelStart, w.ReSelLength);
    // None of these characters separates words or ends the text: "0", NUL and "7" stay one word of
    // length 3 at position 9. Only the blanks at 2, 5 and 8 separate.
    EXPECT_EQ(positionen, (std::vector<std::pair<int, int>>{{0, 2}, {3, 2}, {6, 2}, {9, 3}}));
    const QString gesprochen = v->GetSprichSlStr();
    // Characters without a table entry leave nothing but their separators.
    EXPECT_EQ(gesprochen.simplified(), u"klein x dann Punkt Zahl 0 dann Zahl 7");
    for (QChar c : gesprochen)
        EXPECT_FALSE(c.isSurrogate() || c.unicode() < 0x20) << int(c.unicode());
}
