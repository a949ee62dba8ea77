/*
 * Compares typed lines with the template "Der Hund bellt" and checks how much of the input is
 * kept. After a mistake the input is cut back to its last whole correct word, and the remainder of
 * the template is what is still to be spoken. The kept text and the remainder together always give
 * the template again, apart from letter case.
 */
#include "ZeileVergleichenC.h"

#include <gtest/gtest.h>

namespace {

struct TFall
{
    const char16_t *Getippt;
    bool GrossKleinS;
    const char16_t *Behalten; // GeschriebenText afterwards
    const char16_t *Rest;     // SprechenText afterwards; empty = correct
};

// GoogleTest finds this overload by its name and prints the typed text in a failure message
// instead of the raw bytes of the struct.
void PrintTo(const TFall &f, std::ostream *os)
{
    *os << '"' << QString::fromUtf16(f.Getippt).toStdString() << (f.GrossKleinS ? "\" case" : "\" any case");
}

class ZeileVergleichenTest : public ::testing::TestWithParam<TFall>
{};

TEST_P(ZeileVergleichenTest, KeepsWholeCorrectWords)
{
    const TFall &f = GetParam();
    const TVergleich v =
        ZeileVergleichen(QString::fromUtf16(f.Getippt), QStringLiteral("Der Hund bellt"), f.GrossKleinS);
    EXPECT_EQ(v.GeschriebenText, QString::fromUtf16(f.Behalten));
    EXPECT_EQ(v.SprechenText, QString::fromUtf16(f.Rest));
    EXPECT_EQ(v.Richtig(), QString::fromUtf16(f.Rest).isEmpty());
}

// Traced for "Der Hunt bellt": the first difference is the "t" in the second word, so that word is
// dropped, "Der" stays and " Hund bellt" remains. The remainder starts with the blank, because the
// kept text ends without one.
INSTANTIATE_TEST_SUITE_P(
    DerHundBellt, ZeileVergleichenTest,
    ::testing::Values(TFall{u"Der Hund bellt", true, u"Der Hund bellt", u""},
                      TFall{u"Der Hunt bellt", true, u"Der", u" Hund bellt"},
                      TFall{u"Der Hund", true, u"Der Hund", u" bellt"},         // next template character is a space
                      TFall{u"Der Hund bel", true, u"Der Hund", u" bellt"},     // a word cut off is dropped
                      TFall{u"Der Hund bellt ", true, u"Der Hund", u" bellt"},  // trailing space is the difference
                      TFall{u"Der Hund bellt!!", true, u"Der Hund", u" bellt"}, // longer than the line
                      TFall{u"Dxr", true, u"", u"Der Hund bellt"}, TFall{u"D", true, u"", u"Der Hund bellt"},
                      TFall{u"Der  Hund", true, u"Der", u" Hund bellt"}, // double space
                      TFall{u"der hund BELLT", false, u"der hund BELLT", u""},
                      TFall{u"der hund BELLT", true, u"", u"Der Hund bellt"},
                      TFall{u"DER Hunt", false, u"der", u" hund bellt"},   // kept text comes lower-cased
                      TFall{u"DER Hund", false, u"DER Hund", u" bellt"})); // not cut back: stays as typed

TEST(ZeileVergleichen, LowerCasesUmlautsWithoutCaseRule)
{
    // Lower-casing has to cover umlauts as well, not just the ASCII letters.
    EXPECT_TRUE(ZeileVergleichen(QStringLiteral("ÜBER ÄRGER"), QStringLiteral("über Ärger"), false).Richtig());
    EXPECT_FALSE(ZeileVergleichen(QStringLiteral("ÜBER ÄRGER"), QStringLiteral("über Ärger"), true).Richtig());
}

TEST(ZeileVergleichen, TrimRightDropsBlanksAndControls)
{
    // Only the right end is trimmed: blanks alone become an empty string, while a leading blank
    // stays.
    EXPECT_EQ(TrimRight(QStringLiteral("ab \t\r ")), QStringLiteral("ab"));
    EXPECT_EQ(TrimRight(QStringLiteral("  ")), QString());
    EXPECT_EQ(TrimRight(QStringLiteral(" a")), QStringLiteral(" a"));
}

} // namespace
