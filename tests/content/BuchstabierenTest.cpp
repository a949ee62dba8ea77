/*
 * Checks two string functions by tables of input and expected result. GetBuchstabierenText writes
 * the signs of a text out as words, with upper case taken from the given locale, and
 * WiederholungenKuerzen puts a count in front of runs of equal signs but leaves the signs
 * themselves as they are.
 */
#include <gtest/gtest.h>

#include "QStringDruck.h"

#include "BuchstabierenC.h"

// A run becomes a number before the word, as "aaa" gives "3 Anton". A sign with no word comes back
// as itself, a letter in upper case. The emoji takes two UTF-16 units and must stay whole.
TEST(Buchstabieren, SpelledForms)
{
    const std::pair<const char *, const char *> faelle[] = {
        {"Ab", "Anton Berta"},
        {"aaa", "3 Anton"},
        {"aa b", "2 Anton Leer Berta"},
        {"x1", "Xaver 1"},
        {"ä-ß", "Umlaut A Bindestrich Scharfes s"},
        {"   ", "3 Leer"},
        {"Hallo", "Heinrich Anton 2 Ludwig Otto"},
        {"öü", "Österreich Übel"},
        {"\"@|", "Anführung Klammeraffe Verkettung"},
        {"cqy", "Cäsa Q Y"},
        {"^`5é", "^ ` 5 É"},
        {"§$%&'()*+,./:;<=>?[\\]_{}~#!",
         "Paragraph Dollar Prozent Kaufmännisches Und Apostroph Klammer auf Klammer zu Stern Plus Komma "
         "Punkt Schrägstrich Doppelpunkt Strichpunkt Kleiner als Ist gleich Größer als Fragezeichen "
         "Eckige Klammer auf Backslash Eckige Klammer zu Unterstrich Geschweifte Klammer auf "
         "Geschweifte Klammer zu Tilde Raute Rufzeichen"},
        {"a😀b", "Anton 😀 Berta"},
        {"a ", "Anton Leer"},
        {"", ""},
        {"11", "1 1"}, // digits are never counted
    };
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(GetBuchstabierenText(QString::fromUtf8(text), QLocale(QLocale::German, QLocale::Germany)),
                  QString::fromUtf8(erwartet))
            << text;
}

TEST(Buchstabieren, UpperCaseFollowsTheLocaleButKeepsSharpS)
{
    const QLocale tuerkisch(QLocale::Turkish, QLocale::Turkey);
    EXPECT_EQ(GetBuchstabierenText(QStringLiteral("i"), tuerkisch), u"İ");
    EXPECT_EQ(GetBuchstabierenText(QStringLiteral("i"), QLocale(QLocale::German)), u"Ida");
    // Plain upper-casing would turn ß into SS and lose its word.
    EXPECT_EQ(GetBuchstabierenText(QStringLiteral("ßß"), QLocale(QLocale::German)), u"2 Scharfes s");
}

TEST(Buchstabieren, RepetitionsAreCountedInPlaceFromNineDownToTwo)
{
    // Each count is put into the text and the search goes on there: 12 A first become "9AAAA",
    // where the remaining run is now four long, and so end as "94A".
    const std::pair<QString, const char *> faelle[] = {
        {QString(3, u'A'), "3A"},
        {QString(12, u'A'), "94A"},
        {QString(10, u'A'), "92A"},
        {QString(20, u'A'), "9A93A"},
        {QString(9, u'A'), "9A"},
        {QStringLiteral("A"), "A"},
        {QStringLiteral("aa"), "aa"},   // lower case is not in the counted set
        {QStringLiteral("111"), "111"}, // nor are digits
        {QStringLiteral("!!!--"), "3!2-"},
        {QStringLiteral("  AA"), "2 2A"},
        {QStringLiteral("ÄÄÄ ÖÖ ÜÜ ßß"), "3Ä 2Ö 2Ü 2ß"},
        {QStringLiteral("AABBA"), "2A2BA"},
        {QStringLiteral("\"\"@@||"), "2\"2@2|"},
    };
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(WiederholungenKuerzen(text), QString::fromUtf8(erwartet)) << text.toStdString();
}
