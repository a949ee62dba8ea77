/*
 * Checks that a new TEinstellungen starts with zero values and that EinstellungenVorgaben then
 * fills in the factory settings.
 */
#include <gtest/gtest.h>

#include "EinstellungenC.h"

TEST(Einstellungen, ZeroUntilLoadedThenFactoryDefaults)
{
    TEinstellungen e;
    EXPECT_EQ(e.Modus, mNachtippen);
    EXPECT_FALSE(e.SoundsWiedergebenS);
    EXPECT_EQ(e.VoiceVolume, 0);

    EinstellungenVorgaben(e);
    // Differs from the zero state above, so the call must really have written it.
    EXPECT_EQ(e.Modus, mUeberschreiben);
    EXPECT_FALSE(e.TextVerschwindenS);
    EXPECT_TRUE(e.SoundsWiedergebenS);
    for (bool on : e.SoundsArr)
        EXPECT_TRUE(on);
    EXPECT_TRUE(e.Mp3TextS);
    EXPECT_TRUE(e.GrossKleinS);
    EXPECT_TRUE(e.KorrekturS);
    EXPECT_FALSE(e.ProtokollS);
    EXPECT_TRUE(e.BigCursorS);
    EXPECT_EQ(e.Sapi, sapiAus);
    EXPECT_TRUE(e.Stimme.isEmpty());
    EXPECT_EQ(e.VoiceRate, -1);
    EXPECT_EQ(e.VoiceVolume, 100);
}
