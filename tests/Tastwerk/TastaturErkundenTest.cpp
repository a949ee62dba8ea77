/*
 * Checks what a learner hears when exploring the keyboard: the key's name, then finger, row and
 * any extra keys needed. The shipped key table is loaded and passed with the speech table to an
 * explorer, which turns a key press into a German sentence compared word for word or searched for
 * its parts. Further tests feed the table a small text to fix its file rules, and press keys in
 * sequence to fix how exploring is ended. Only that last one depends on the order of calls, since
 * the explorer remembers the key before.
 */
#include "ShippedTable.h"
#include "TastaturErkundenC.h"

#include <gtest/gtest.h>

namespace {

// Both tables are built anew for each test. Loading is asserted in SetUp, so a missing or
// unreadable table stops the test there instead of producing a row of wrong sentences.
struct DeutscheTastatur : ::testing::Test
{
    std::unique_ptr<TSpracheCharText> sprechtabelle = GelieferteTabelle();
    TTastenTabelle tasten;
    void SetUp() override { ASSERT_TRUE(tasten.Laden(QStringLiteral(TW_SOURCE_DIR "/data/Config/Tastatur-de.txt"))); }
    // Each call makes a new explorer, so no earlier key can influence the sentence. The side
    // matters for keys that exist twice and give no text, such as Shift.
    QString Sag(int key, const QString &text = {}, TTaste::TSeite seite = TTaste::Unbekannt)
    {
        return TTastaturErkunden(tasten, *sprechtabelle).Beschreiben(TTaste{key, text, seite});
    }
};

// The expected Shift is on the other hand: F is typed on the left and asks for the right Shift, P
// on the right asks for the left one. A capital is named after its own letter, while a sign such
// as ! or @ also names the key it shares, 1 or q.
TEST_F(DeutscheTastatur, NamesKeyFingerAndRow)
{
    struct Fall
    {
        int key;
        const char *text;
        TTaste::TSeite seite;
        const char *gesagt;
    };
    const Fall faelle[] = {
        {Qt::Key_F, "f", TTaste::Unbekannt, "f: linker Zeigefinger, Grundreihe, mit Tastmarke"},
        {Qt::Key_J, "j", TTaste::Unbekannt, "j: rechter Zeigefinger, Grundreihe, mit Tastmarke"},
        {Qt::Key_F, "F", TTaste::Unbekannt,
         "groß F: linker Zeigefinger, Grundreihe, mit Tastmarke, mit Umschalt rechts"},
        {Qt::Key_P, "P", TTaste::Unbekannt,
         "groß P: rechter kleiner Finger, obere Buchstabenreihe, mit Umschalt links"},
        {Qt::Key_Adiaeresis, "ä", TTaste::Unbekannt, "ä: rechter kleiner Finger, Grundreihe"},
        {Qt::Key_ssharp, "ß", TTaste::Unbekannt, "scharfes S: rechter kleiner Finger, Zahlenreihe"},
        {Qt::Key_Exclam, "!", TTaste::Unbekannt,
         "Ausrufezeichen: linker kleiner Finger, Zahlenreihe, Umschalt rechts und 1"},
        {Qt::Key_At, "@", TTaste::Unbekannt, "ät: linker kleiner Finger, obere Buchstabenreihe, AltGr und q"},
        {Qt::Key_Comma, ",", TTaste::Unbekannt, "Komma: rechter Mittelfinger, untere Buchstabenreihe"},
        {Qt::Key_Space, " ", TTaste::Unbekannt, "Leertaste: Daumen, unterste Reihe"},
        {Qt::Key_Shift, "", TTaste::Links, "Umschalt links: linker kleiner Finger, untere Buchstabenreihe, ganz links"},
        {Qt::Key_Shift, "", TTaste::Rechts,
         "Umschalt rechts: rechter kleiner Finger, untere Buchstabenreihe, ganz rechts"},
        {Qt::Key_AltGr, "", TTaste::Unbekannt, "AltGr: rechter Daumen, unterste Reihe, rechts neben der Leertaste"},
        {Qt::Key_Dead_Circumflex, "", TTaste::Unbekannt,
         "Zirkumflex, Tottaste: linker kleiner Finger, Zahlenreihe, links neben der 1"},
        {Qt::Key_Return, "\r", TTaste::Unbekannt,
         "Eingabetaste: rechter kleiner Finger, Grundreihe, große Taste rechts"},
        // keys the table does not place are named alone
        {Qt::Key_F5, "", TTaste::Unbekannt, "F5"},
        {Qt::Key_Left, "", TTaste::Unbekannt, "Pfeil links"},
        {Qt::Key_Eacute, "é", TTaste::Unbekannt, "é"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.gesagt);
        EXPECT_EQ(Sag(f.key, QString::fromUtf8(f.text), f.seite).toStdString(), f.gesagt);
    }
}

// The key code is 0 throughout, so each character must be found by its text alone. The three
// strings hold the plain keys, the signs reached with Shift or AltGr, and the capitals.
TEST_F(DeutscheTastatur, EveryCharacterOfTheMainBlockIsPlaced)
{
    const QString zeichen = QString::fromUtf8("^1234567890ß´qwertzuiopü+asdfghjklöä#<yxcvbnm,.-"
                                              "°!\"§$%&/()=?`*'>;:_²³{[]}\\@€~|µ"
                                              "QWERTZUIOPÜASDFGHJKLÖÄYXCVBNM");
    for (const QChar c : zeichen) {
        const QString gesagt = Sag(0, QString(c));
        // A key the table does not place is said by name alone, so the colon and the row show that
        // a place was found. Case is ignored because the row may be one word, Grundreihe, or two,
        // unterste Reihe.
        EXPECT_TRUE(gesagt.contains(QStringLiteral(": ")) &&
                    gesagt.contains(QStringLiteral("reihe"), Qt::CaseInsensitive))
            << QString(c).toStdString() << " -> " << gesagt.toStdString();
    }
}

// Six lines leave three keys. The comment and the line without quotes are dropped, and of the two
// entries for Leertaste the first one stays. The key itself may be = or ;, so neither the first =
// nor a leading ; may be taken at face value.
TEST_F(DeutscheTastatur, TableFileRules)
{
    TTastenTabelle t;
    t.LadenAusText(u"; x=\"Kommentar\"\n"
                   u"a=ohne Anführungszeichen\n"
                   u"==\"Finger\"|\"Reihe\"\r\n"
                   u";=\"Semikolon-Finger\"|\"Reihe\"\n"
                   u"Leertaste = \"Daumen\" | \"unten\"\n"
                   u"Leertaste=\"zweiter Eintrag\"|\"zählt nicht\"\n");
    EXPECT_EQ(t.Count(), 3);
    ASSERT_TRUE(t.Finden(QStringLiteral("=")));
    // This entry ended in a carriage return and line feed, neither of which may stick to the row's
    // name.
    EXPECT_EQ(t.Finden(QStringLiteral("="))->Reihe, "Reihe");
    ASSERT_TRUE(t.Finden(QStringLiteral(";")));
    EXPECT_EQ(t.Finden(QStringLiteral("Leertaste"))->Finger, "Daumen");
    // The x stands only in the comment line and must not become a key.
    EXPECT_EQ(t.Finden(QStringLiteral("x")), nullptr);
    EXPECT_FALSE(TTastenTabelle().Laden(QStringLiteral("/nonexistent/Tastatur.txt")));
}

// Two empty tables will do, because ending depends on the sequence of keys and not on their names.
// The first Escape is forgotten when a comes between, so counting starts again and only the fourth
// key ends it.
TEST(TastaturErkunden, TwoEscapesInARowEndIt)
{
    const TSpracheCharText leer;
    const TTastenTabelle keine;
    TTastaturErkunden e(keine, leer);
    const TTaste esc{Qt::Key_Escape, QStringLiteral("\x1b"), TTaste::Unbekannt};
    const TTaste a{Qt::Key_A, QStringLiteral("a"), TTaste::Unbekannt};
    EXPECT_FALSE(e.Beenden(esc));
    EXPECT_FALSE(e.Beenden(a));
    EXPECT_FALSE(e.Beenden(esc));
    EXPECT_TRUE(e.Beenden(esc));
    EXPECT_FALSE(e.Beenden(esc)); // a third one starts counting again
}

} // namespace
