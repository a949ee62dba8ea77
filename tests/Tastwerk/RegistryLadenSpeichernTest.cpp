// The settings record against the registry: defaults, odd stored values, the order and
// limits of a save, and a file written by the trainer before the record existed.
#include "RegistryLadenSpeichern.h"
#include "FakeRegistry.h"
#include "LinuxRegistry.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Key = QStringLiteral("Software\\Tastwerk");

// Builds a number value. Negative settings are passed as their unsigned 32-bit pattern, so -10 is
// 0xFFFFFFF6.
TRegValue Dw(const char *name, quint32 v)
{
    return {QString::fromLatin1(name), TRegType::DWord, v, {}};
}
TRegValue Sz(const char *name, const QString &v)
{
    return {QString::fromLatin1(name), TRegType::String, 0, v};
}

// Stores the values in a fresh registry and loads them over r, which is taken by value so the
// caller's record stays as it was. With an empty list nothing is stored, and Laden still has to
// succeed. The start record also carries the window limits that apply while loading.
TTrainerEinstellungen LoadWith(const QList<TRegValue> &values, TTrainerEinstellungen r = {})
{
    TFakeRegistry reg;
    for (const TRegValue &v : values)
        reg.SetValue(Key, v);
    EXPECT_TRUE(r.Laden(reg));
    return r;
}

TEST(RegistryLaden, AnEmptyKeyGivesTheDefaults)
{
    // These values differ from the defaults, so the test shows that Laden resets settings with no
    // stored value and does not keep what the record held.
    TTrainerEinstellungen before;
    before.Einst.Modus = mNachtippen;
    before.Einst.ProtokollS = true;
    before.Font.Size = 30;
    before.HintergrundNr = 9;
    const TTrainerEinstellungen f = LoadWith({}, before);
    // The comparison with EinstellungenVorgaben covers the whole of Einst; the single checks after
    // it pin some defaults directly, which could otherwise change unnoticed along with that
    // function.
    TEinstellungen vorgaben;
    EinstellungenVorgaben(vorgaben);
    EXPECT_EQ(f.Einst, vorgaben);
    EXPECT_EQ(f.Einst.Modus, mUeberschreiben);
    EXPECT_EQ(f.Einst.Sapi, sapiAus);
    EXPECT_FALSE(f.Einst.ProtokollS);
    EXPECT_EQ(f.Font, TTrainingFont()); // Arial 12 in the window text colour
    EXPECT_EQ(f.Font.Color, 0xFF000008u);
    EXPECT_EQ(f.HintergrundNr, 1);
    EXPECT_FALSE(f.WindowState); // the window keeps its own state and size
    EXPECT_FALSE(f.Width);
    EXPECT_FALSE(f.Height);
    EXPECT_TRUE(f.KategorieFilename.isEmpty());
}

TEST(RegistryLaden, UnusualValues)
{
    struct Case
    {
        const char *name;
        QList<TRegValue> values;
        std::function<void(const TTrainerEinstellungen &)> check;
    };
    // A number out of range is either replaced by a fixed value or moved to the nearest limit,
    // depending on the setting. HintColor takes the first way: 19 and -1 give 1, while 0 and 18
    // are accepted as they are. Some accepted numbers are mapped: 13 becomes 17 and 12 becomes 11.
    // Modus 5 and Sapi 3 likewise fall back to their defaults, whereas font size and voice values
    // are limited. In the rows that store a wrong type, the value counts as absent.
    const Case cases[] = {
        {"Sounds 10",
         {Sz("Sounds", "10")},
         [](auto &f) {
             // Each character sets the sound at its position, and positions beyond the text keep
             // their default of true. The text 10 thus gives true, false, then three times true.
             EXPECT_EQ(f.Einst.SoundsArr, (std::array<bool, 5>{true, false, true, true, true}));
         }},
        {"Sounds other characters",
         {Sz("Sounds", "1x0")},
         [](auto &f) {
             // A character other than 1 switches its sound off, so x counts like 0.
             EXPECT_EQ(f.Einst.SoundsArr, (std::array<bool, 5>{true, false, false, true, true}));
         }},
        {"Sounds empty",
         {Sz("Sounds", "")},
         [](auto &f) {
             EXPECT_EQ(f.Einst.SoundsArr, (std::array<bool, 5>{true, true, true, true, true}));
         }},
        {"Sounds as a number",
         {Dw("Sounds", 0)},
         [](auto &f) {
             EXPECT_EQ(f.Einst.SoundsArr, (std::array<bool, 5>{true, true, true, true, true}));
         }},
        {"HintColor 13", {Dw("HintColor", 13)}, [](auto &f) { EXPECT_EQ(f.HintergrundNr, 17); }},
        {"HintColor 12", {Dw("HintColor", 12)}, [](auto &f) { EXPECT_EQ(f.HintergrundNr, 11); }},
        {"HintColor 19", {Dw("HintColor", 19)}, [](auto &f) { EXPECT_EQ(f.HintergrundNr, 1); }},
        {"HintColor -1", {Dw("HintColor", 0xFFFFFFFF)}, [](auto &f) { EXPECT_EQ(f.HintergrundNr, 1); }},
        {"HintColor 0", {Dw("HintColor", 0)}, [](auto &f) { EXPECT_EQ(f.HintergrundNr, 0); }},
        {"HintColor 18", {Dw("HintColor", 18)}, [](auto &f) { EXPECT_EQ(f.HintergrundNr, 18); }},
        {"HintColor as text", {Sz("HintColor", "5")}, [](auto &f) { EXPECT_EQ(f.HintergrundNr, 1); }},
        {"Height 90 ignored",
         {Dw("Height", 90), Dw("Width", 100)},
         [](auto &f) {
             // A width of 100 counts as not stored, but 101 in a later row is accepted and raised
             // to the minimum of 640. A negative height is ignored too.
             EXPECT_FALSE(f.Height);
             EXPECT_FALSE(f.Width);
         }},
        {"Height below the minimum", {Dw("Height", 300)}, [](auto &f) { EXPECT_EQ(f.Height, 700); }},
        {"Width above the maximum", {Dw("Width", 5000)}, [](auto &f) { EXPECT_EQ(f.Width, 1600); }},
        {"Width 101", {Dw("Width", 101)}, [](auto &f) { EXPECT_EQ(f.Width, 640); }},
        {"Height negative", {Dw("Height", 0xFFFFF000)}, [](auto &f) { EXPECT_FALSE(f.Height); }},
        {"Sizes beyond the work area",
         {Dw("Height", 0x7FFFFFFF), Dw("Width", 0x7FFFFFFF)},
         [](auto &f) {
             // No MaxHeight is set, so the height stops at the work area of 1000. The width stops
             // at 1600, below the work area of 1920.
             EXPECT_EQ(f.Height, 1000);
             EXPECT_EQ(f.Width, 1600); // the maximum comes first
         }},
        {"FontSize huge", {Dw("FontSize", 0x7FFFFFFF)}, [](auto &f) { EXPECT_EQ(f.Font.Size, 35); }},
        {"FontSize 0", {Dw("FontSize", 0)}, [](auto &f) { EXPECT_EQ(f.Font.Size, 5); }},
        {"FontSize negative", {Dw("FontSize", 0x80000000)}, [](auto &f) { EXPECT_EQ(f.Font.Size, 5); }},
        {"FontCharSet beyond a byte", {Dw("FontCharSet", 256)}, [](auto &f) { EXPECT_EQ(f.Font.CharSet, 0); }},
        {"Voice beyond the dialog",
         {Dw("VoiceRate", 0x7FFFFFFF), Dw("VoiceVolume", 0)},
         [](auto &f) {
             EXPECT_EQ(f.Einst.VoiceRate, 10);
             EXPECT_EQ(f.Einst.VoiceVolume, 5);
         }},
        {"WindowState 0", {Dw("WindowState", 0)}, [](auto &f) { EXPECT_EQ(f.WindowState, wsNormal); }},
        {"WindowState 1 means maximized",
         {Dw("WindowState", 1)},
         [](auto &f) { EXPECT_EQ(f.WindowState, wsMaximized); }},
        {"WindowState 7", {Dw("WindowState", 7)}, [](auto &f) { EXPECT_EQ(f.WindowState, wsMaximized); }},
        {"Modus 0", {Dw("Modus", 0)}, [](auto &f) { EXPECT_EQ(f.Einst.Modus, mNachtippen); }},
        {"Modus 5", {Dw("Modus", 5)}, [](auto &f) { EXPECT_EQ(f.Einst.Modus, mUeberschreiben); }},
        {"Modus as text", {Sz("Modus", "0")}, [](auto &f) { EXPECT_EQ(f.Einst.Modus, mUeberschreiben); }},
        {"Sapi 1", {Dw("Sapi", 1)}, [](auto &f) { EXPECT_EQ(f.Einst.Sapi, sapiBedarf); }},
        {"Sapi 3", {Dw("Sapi", 3)}, [](auto &f) { EXPECT_EQ(f.Einst.Sapi, sapiAus); }},
        {"Boolean 7",
         {Dw("Protokoll", 7), Dw("Korrektur", 0)},
         [](auto &f) {
             EXPECT_TRUE(f.Einst.ProtokollS);
             EXPECT_FALSE(f.Einst.KorrekturS);
         }},
        {"Boolean as text", {Sz("Protokoll", "1")}, [](auto &f) { EXPECT_FALSE(f.Einst.ProtokollS); }},
        {"VoiceRate signed",
         {Dw("VoiceRate", 0xFFFFFFF6), Dw("VoiceVolume", 40)},
         [](auto &f) {
             // 0xFFFFFFF6 read as signed 32 bits is -10, which is also the lower limit of the
             // rate.
             EXPECT_EQ(f.Einst.VoiceRate, -10);
             EXPECT_EQ(f.Einst.VoiceVolume, 40);
         }},
        {"FontStyle 6",
         {Dw("FontStyle", 6)},
         [](auto &f) {
             // 6 is 2 + 4, the bits of bold and underline. The next row shows that -1 gives no
             // style at all instead of all four.
             EXPECT_TRUE(f.Font.Bold && f.Font.Underline);
             EXPECT_FALSE(f.Font.Italic || f.Font.StrikeOut);
         }},
        {"FontStyle -1", {Dw("FontStyle", 0xFFFFFFFF)}, [](auto &f) { EXPECT_EQ(f.Font.StyleBits(), 0u); }},
        {"FehlerErklaeren 0", {Dw("FehlerErklaeren", 0)}, [](auto &f) { EXPECT_FALSE(f.Einst.FehlerErklaerenS); }},
        {"FontName empty",
         {Sz("FontName", ""), Dw("FontSize", 20)},
         [](auto &f) {
             // An empty name falls back on its own; the size stored beside it is still used.
             EXPECT_EQ(f.Font.Name, QStringLiteral("Arial"));
             EXPECT_EQ(f.Font.Size, 20);
         }},
        {"FontColor RGB",
         {Dw("FontColor", 0x00336699)},
         [](auto &f) {
             // The lowest byte is red and the third is blue: 0x00336699 gives red 0x99 and blue
             // 0x33. The default colour 0xFF000008 has 0xFF on top and names a system colour
             // instead.
             EXPECT_FALSE(f.Font.IsSystemColor());
             EXPECT_EQ(f.Font.Red(), 0x99);
             EXPECT_EQ(f.Font.Blue(), 0x33);
         }},
        {"Area and file",
         {Sz("KategorieFilename", "zahlen.kat"), Sz("DatenFilename", "reihe2.rtf")},
         [](auto &f) {
             EXPECT_EQ(f.KategorieFilename, QStringLiteral("zahlen.kat"));
             EXPECT_EQ(f.DatenFilename, QStringLiteral("reihe2.rtf"));
         }},
        {"Area as a number", {Dw("KategorieFilename", 1)}, [](auto &f) { EXPECT_TRUE(f.KategorieFilename.isEmpty()); }},
    };
    // The limits travel in the record and have to be there before loading, since Laden applies
    // them to the stored sizes.
    TTrainerEinstellungen limits;
    limits.Grenzen = {
        .MinWidth = 640, .MinHeight = 700, .MaxWidth = 1600, .WorkAreaWidth = 1920, .WorkAreaHeight = 1000};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(LoadWith(c.values, limits));
    }
}

TEST(RegistryLaden, AKeyThatCannotBeOpenedLoadsNothing)
{
    TFakeRegistry reg;
    reg.FailOpen = true;
    TTrainerEinstellungen f;
    // The stored -1 above loads as 1, so finding -5 again shows that the failed load left the
    // record alone and did not reset it.
    f.HintergrundNr = -5;
    const TEinstellungen before = f.Einst;
    EXPECT_FALSE(f.Laden(reg));
    EXPECT_EQ(f.Einst, before);
    EXPECT_EQ(f.HintergrundNr, -5);
    f.Speichern(reg);
    // Opening has to work again before the query, so that a missing key means the save created
    // nothing and not that the open failed.
    reg.FailOpen = false;
    EXPECT_FALSE(reg.KeyExists(Key));
}

TEST(RegistrySpeichern, WritesEveryValueInOrder)
{
    TFakeRegistry reg;
    TTrainerEinstellungen f;
    f.WindowState = wsMaximized;
    f.Width = 800;
    f.Height = 600;
    f.Font.Bold = f.Font.Underline = true;
    f.HintergrundNr = 4;
    f.Einst.SoundsArr[sFalsch] = false;
    f.Speichern(reg);

    const TRegKeyData k = reg.Key(Key);
    // The list comparison fixes the order as well as the names, so moving a write in Speichern
    // fails here.
    EXPECT_EQ(k.Names(), (QStringList{"WindowState",
                                      "Height",
                                      "Width",
                                      "KategorieFilename",
                                      "DatenFilename",
                                      "Modus",
                                      "TextVerschwinden",
                                      "SoundsWiedergeben",
                                      "Sounds",
                                      "Mp3Text",
                                      "GrossKlein",
                                      "Korrektur",
                                      "Protokoll",
                                      "BigCursor",
                                      "Sapi",
                                      "Stimme",
                                      "VoiceRate",
                                      "VoiceVolume",
                                      "HintColor",
                                      "FontName",
                                      "FontSize",
                                      "FontColor",
                                      "FontCharSet",
                                      "FontStyle",
                                      "FehlerErklaeren"}));
    // Five values are text; the other 20 are written as numbers, switches included.
    for (const TRegValue &v : k.Values()) {
        const bool text = v.Name == u"KategorieFilename" || v.Name == u"DatenFilename" || v.Name == u"Sounds" ||
                          v.Name == u"Stimme" || v.Name == u"FontName";
        EXPECT_EQ(v.Type, text ? TRegType::String : TRegType::DWord) << v.Name.toStdString();
    }
    // Maximised is written as 2, although loading also takes 1 and 7 for it.
    EXPECT_EQ(k.Find("WindowState")->DWord, 2u);
    EXPECT_EQ(k.Find("Width")->DWord, 800u);
    EXPECT_EQ(k.Find("Height")->DWord, 600u);
    EXPECT_EQ(k.Find("FontStyle")->DWord, 6u);
    EXPECT_EQ(k.Find("FontColor")->DWord, 0xFF000008u);
    // sFalsch is position 1, so only the second character is 0.
    EXPECT_EQ(k.Find("Sounds")->Text, QStringLiteral("10111"));
    // An empty name is stored as an empty text, not left out.
    EXPECT_EQ(k.Find("KategorieFilename")->Text, QString());
    EXPECT_EQ(k.Find("HintColor")->DWord, 4u);
    EXPECT_EQ(k.Find("FehlerErklaeren")->DWord, 1u);
}

// Values the window could not use are never written back, and a save is one change.
TEST(RegistrySpeichern, OutOfRangeValuesAreLimitedAndSavedInOneUpdate)
{
    struct Case
    {
        const char *name;
        TFensterGrenzen grenzen;
        int w, h;
        quint32 width, height;
    };
    // The upper limits come first and the minimum last. In the first row the height drops from
    // 0x7FFFFFFF to 720 and then rises to 800. In the second, 1200 falls to 1000 and 300 rises to
    // 480.
    const Case cases[] = {
        {"work area",
         {.MinWidth = 1000, .MinHeight = 800, .WorkAreaWidth = 1280, .WorkAreaHeight = 720},
         0x7FFFFFFF,
         0x7FFFFFFF,
         1280,
         800}, // the minimum wins over a smaller work area
        {"minimum and maximum", {.MinWidth = 640, .MinHeight = 480, .MaxWidth = 1000}, 1200, 300, 1000, 480},
        {"a minimised window's size", {.MinWidth = 640, .MinHeight = 480}, 160, 30, 640, 480},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFakeRegistry reg;
        TTrainerEinstellungen f;
        f.WindowState = wsMinimized; // saved as normal
        f.Grenzen = c.grenzen;
        f.Width = c.w;
        f.Height = c.h;
        f.Font.Size = 0x7FFFFFFF;
        // Saving limits these values as loading does: -99 becomes -10, 1000 becomes 100, and the
        // font size above becomes 35.
        f.Einst.VoiceRate = -99;
        f.Einst.VoiceVolume = 1000;
        f.Speichern(reg);
        const TRegKeyData k = reg.Key(Key);
        EXPECT_EQ(k.Find("WindowState")->DWord, 0u);
        EXPECT_EQ(k.Find("Width")->DWord, c.width);
        EXPECT_EQ(k.Find("Height")->DWord, c.height);
        EXPECT_EQ(k.Find("FontSize")->DWord, 35u);
        EXPECT_EQ(k.Find("VoiceRate")->DWord, quint32(-10));
        EXPECT_EQ(k.Find("VoiceVolume")->DWord, 100u);
        // The values have to arrive in one stored update, with no write outside it; otherwise a
        // reader could meet a half-saved record.
        EXPECT_EQ(reg.UpdatesStored, 1);
        EXPECT_EQ(reg.LoneWrites, 0);
    }
}

// A settings file as the trainer wrote it before: every value loads, and saving the record again
// gives the same bytes.
TEST(RegistrySpeichern, AFileOfTheEarlierTrainerLoadsAndSavesUnchanged)
{
    const QByteArray vorher =
        tw::test::readFile(tw::test::sourceDir() + QStringLiteral("/tests/Tastwerk/daten/Tastwerk.reg"));
    // With an empty file the byte comparison at the end would prove nothing.
    ASSERT_FALSE(vorher.isEmpty());
    QTemporaryDir dir;
    // The path below the root has to match Key, or the registry would not find the copy.
    const QString datei = tw::test::writeFile(dir, QStringLiteral("Software/Tastwerk.reg"), vorher);
    TLinuxRegistry reg(dir.path());
    TTrainerEinstellungen r;
    ASSERT_TRUE(r.Laden(reg));
    EXPECT_EQ(r.WindowState, wsMaximized);
    EXPECT_EQ(r.Width, 1100);
    EXPECT_EQ(r.Height, 820);
    EXPECT_EQ(r.KategorieFilename, QStringLiteral("Zahlen.kat"));
    EXPECT_EQ(r.DatenFilename, QStringLiteral("reihe2.rtf"));
    EXPECT_EQ(r.Einst.Modus, mNachtippen);
    EXPECT_TRUE(r.Einst.TextVerschwindenS);
    EXPECT_EQ(r.Einst.SoundsArr, (std::array<bool, 5>{true, false, true, false, true}));
    EXPECT_FALSE(r.Einst.Mp3TextS || r.Einst.GrossKleinS || r.Einst.BigCursorS || r.Einst.FehlerErklaerenS);
    EXPECT_TRUE(r.Einst.ProtokollS && r.Einst.KorrekturS && r.Einst.SoundsWiedergebenS);
    EXPECT_EQ(r.Einst.Sapi, sapiEin);
    EXPECT_EQ(r.Einst.Stimme, QStringLiteral("Anna (Deutsch)"));
    EXPECT_EQ(r.Einst.VoiceRate, -4);
    EXPECT_EQ(r.Einst.VoiceVolume, 80);
    EXPECT_EQ(r.HintergrundNr, 7);
    EXPECT_EQ(r.Font, (TTrainingFont{QStringLiteral("DejaVu Sans Mono"), 24, TTrainingFont::RgbColor(255, 255, 0), 0,
                                     false, true, false, false}));

    // With the file gone, the bytes compared below can only come from Speichern; a save that did
    // nothing would otherwise pass.
    ASSERT_TRUE(QFile::remove(datei));
    r.Speichern(reg);
    EXPECT_EQ(tw::test::readFile(datei), vorher);
}

TEST(RegistrySpeichern, SaveThenLoadGivesEveryValueBack)
{
    TFakeRegistry reg;
    // Values such as Modus, Sapi and ProtokollS differ from the defaults, so one that is lost on
    // the way shows up in the fresh record b.
    TTrainerEinstellungen a;
    a.WindowState = wsMaximized;
    a.Width = 1111;
    a.Height = 777;
    a.KategorieFilename = QStringLiteral("Zahlen.kat");
    a.DatenFilename = QStringLiteral("reihe2.rtf");
    a.Einst.Modus = mNachtippen;
    a.Einst.TextVerschwindenS = true;
    a.Einst.SoundsWiedergebenS = false;
    a.Einst.SoundsArr = {false, true, false, true, false};
    a.Einst.Mp3TextS = false;
    a.Einst.GrossKleinS = false;
    a.Einst.KorrekturS = false;
    a.Einst.ProtokollS = true;
    a.Einst.BigCursorS = false;
    a.Einst.Sapi = sapiBedarf;
    // The quotation marks belong to the name and have to come back unaltered.
    a.Einst.Stimme = QStringLiteral("Microsoft Hedda \"Desktop\" - German");
    a.Einst.VoiceRate = -7;
    a.Einst.VoiceVolume = 55;
    // 17 is also what a stored 13 loads as; stored itself, it has to come back as 17 and not be
    // mapped further.
    a.HintergrundNr = 17;
    a.Font =
        TTrainingFont{QStringLiteral("Verdana"), 28, TTrainingFont::RgbColor(10, 20, 30), 238, true, false, true, true};
    a.Speichern(reg);

    TTrainerEinstellungen b;
    ASSERT_TRUE(b.Laden(reg));
    EXPECT_EQ(b.WindowState, wsMaximized);
    EXPECT_EQ(b.Width, 1111);
    EXPECT_EQ(b.Height, 777);
    EXPECT_EQ(b.KategorieFilename, a.KategorieFilename);
    EXPECT_EQ(b.DatenFilename, a.DatenFilename);
    EXPECT_EQ(b.Einst, a.Einst);
    EXPECT_EQ(b.HintergrundNr, 17);
    EXPECT_EQ(b.Font, a.Font);
}

} // namespace
