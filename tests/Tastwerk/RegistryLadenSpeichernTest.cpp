#include "FakeRegistry.h"
#include "RegistryLadenSpeichern.h"

#include <gtest/gtest.h>

namespace {

struct TKatItem
{
    QString Titel, Path, Filename;
};

// The main window as loading and saving see it.
class TFakeFenster : public IRegistryFenster
{
public:
    TWindowState State = wsNormal;
    int W = 900, H = 750, NormalW = 0, NormalH = 0;
    bool HasNormalS = false;
    int MinW = 0, MinH = 0, MaxW = 0, MaxH = 0, WorkW = 0, WorkH = 0;
    QList<TKatItem> Kategorien{{"Grundkurs", "/kurs/grund", "Grundkurs.kat"}, {"Zahlen", "/kurs/zahl", "Zahlen.kat"}};
    QList<TKatItem> Dateien; // filled by DatenLoad
    int KatNr = -1, DatNr = -1;
    QString KatTitel, DatTitel, Loaded;
    TEinstellungen E;
    int Hintergrund = -5;
    TTrainingFont Font{QStringLiteral("Alt"), 99, 0, 0, true, true, true, true};
    int StimmeGesetzt = 0;

    TWindowState WindowState() const override { return State; }
    void SetWindowState(TWindowState s) override { State = s; }
    int Width() const override { return W; }
    int Height() const override { return H; }
    void SetWidth(int w) override { W = w; }
    void SetHeight(int h) override { H = h; }
    bool NormalSize(int &w, int &h) const override
    {
        w = NormalW;
        h = NormalH;
        return HasNormalS;
    }
    int MinWidth() const override { return MinW; }
    int MinHeight() const override { return MinH; }
    int MaxWidth() const override { return MaxW; }
    int MaxHeight() const override { return MaxH; }
    int WorkAreaWidth() const override { return WorkW; }
    int WorkAreaHeight() const override { return WorkH; }

    static int Find(const QList<TKatItem> &l, const QString &f)
    {
        for (int i = 0; i < l.size(); ++i)
            if (!f.isEmpty() && l[i].Filename.compare(f, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    int KategorieFindFilename(const QString &f) const override { return Find(Kategorien, f); }
    int KategorieAktivNr() const override { return KatNr; }
    void SetKategorieAktivNr(int nr) override { KatNr = nr; }
    QString KategorieItemTitel(int nr) const override { return Kategorien.value(nr).Titel; }
    QString KategorieItemPath(int nr) const override { return Kategorien.value(nr).Path; }
    QString KategorieItemFilename(int nr) const override { return Kategorien.value(nr).Filename; }
    void DatenLoad(const QString &path, const QString &mask) override
    {
        Loaded = path + u'|' + mask;
        Dateien = {{"Erste Reihe", {}, "reihe1.txt"}, {"Zweite Reihe", {}, "reihe2.rtf"}};
    }
    int DatenFindFilename(const QString &f) const override { return Find(Dateien, f); }
    int DatenAktivNr() const override { return DatNr; }
    void SetDatenAktivNr(int nr) override { DatNr = nr; }
    QString DatenItemTitel(int nr) const override { return Dateien.value(nr).Titel; }
    QString DatenItemFilename(int nr) const override { return Dateien.value(nr).Filename; }
    void SetKategorieTitel(const QString &t) override { KatTitel = t; }
    void SetDatenTitel(const QString &t) override { DatTitel = t; }
    TEinstellungen &Einstellungen() override { return E; }
    void SetModus(TModus m) override { E.Modus = m; }
    int HintergrundNr() const override { return Hintergrund; }
    void SetHintergrundNr(int nr) override { Hintergrund = nr; }
    TTrainingFont TrainingFont() const override { return Font; }
    void SetTrainingFont(const TTrainingFont &f) override { Font = f; }
    void SetStimme() override { ++StimmeGesetzt; }
};

const QString Key = QStringLiteral("Software\\Tastwerk");

TRegValue Dw(const char *name, quint32 v) { return {QString::fromLatin1(name), TRegType::DWord, v, {}}; }
TRegValue Sz(const char *name, const QString &v) { return {QString::fromLatin1(name), TRegType::String, 0, v}; }

TFakeFenster LoadWith(const QList<TRegValue> &values, TFakeFenster f = {})
{
    TFakeRegistry reg;
    for (const TRegValue &v : values)
        reg.SetValue(Key, v);
    RegistryLadenSpeichern(reg, f, true);
    return f;
}

TEST(RegistryLaden, AnEmptyKeyGivesTheDefaults)
{
    TFakeFenster before;
    before.State = wsMinimized;
    const TFakeFenster f = LoadWith({}, before);
    TEinstellungen vorgaben;
    EinstellungenVorgaben(vorgaben);
    EXPECT_EQ(f.E, vorgaben);
    EXPECT_EQ(f.E.Modus, mUeberschreiben);
    EXPECT_FALSE(f.E.ProtokollS);
    EXPECT_EQ(f.E.Sapi, sapiAus);
    EXPECT_EQ(f.Font, TTrainingFont()); // Arial 12 in the window text colour
    EXPECT_EQ(f.Font.Color, 0xFF000008u);
    EXPECT_EQ(f.Hintergrund, 1);
    EXPECT_EQ(f.State, wsMinimized); // state and size unchanged
    EXPECT_EQ(f.W, 900);
    EXPECT_EQ(f.H, 750);
    EXPECT_EQ(f.KatNr, -1);
    EXPECT_TRUE(f.Loaded.isEmpty());
    EXPECT_EQ(f.StimmeGesetzt, 1);
}

TEST(RegistryLaden, UnusualValues)
{
    struct Case
    {
        const char *name;
        QList<TRegValue> values;
        std::function<void(const TFakeFenster &)> check;
    };
    const Case cases[] = {
        {"Sounds 10", {Sz("Sounds", "10")}, [](auto &f) {
             EXPECT_EQ(f.E.SoundsArr, (std::array<bool, 5>{true, false, true, true, true}));
         }},
        {"Sounds other characters", {Sz("Sounds", "1x0")}, [](auto &f) {
             EXPECT_EQ(f.E.SoundsArr, (std::array<bool, 5>{true, false, false, true, true}));
         }},
        {"Sounds empty", {Sz("Sounds", "")}, [](auto &f) {
             EXPECT_EQ(f.E.SoundsArr, (std::array<bool, 5>{true, true, true, true, true}));
         }},
        {"Sounds as a number", {Dw("Sounds", 0)}, [](auto &f) {
             EXPECT_EQ(f.E.SoundsArr, (std::array<bool, 5>{true, true, true, true, true}));
         }},
        {"HintColor 13", {Dw("HintColor", 13)}, [](auto &f) { EXPECT_EQ(f.Hintergrund, 17); }},
        {"HintColor 12", {Dw("HintColor", 12)}, [](auto &f) { EXPECT_EQ(f.Hintergrund, 11); }},
        {"HintColor 19", {Dw("HintColor", 19)}, [](auto &f) { EXPECT_EQ(f.Hintergrund, 1); }},
        {"HintColor -1", {Dw("HintColor", 0xFFFFFFFF)}, [](auto &f) { EXPECT_EQ(f.Hintergrund, 1); }},
        {"HintColor 0", {Dw("HintColor", 0)}, [](auto &f) { EXPECT_EQ(f.Hintergrund, 0); }},
        {"HintColor 18", {Dw("HintColor", 18)}, [](auto &f) { EXPECT_EQ(f.Hintergrund, 18); }},
        {"HintColor as text", {Sz("HintColor", "5")}, [](auto &f) { EXPECT_EQ(f.Hintergrund, 1); }},
        {"Height 90 ignored", {Dw("Height", 90), Dw("Width", 100)}, [](auto &f) {
             EXPECT_EQ(f.H, 750);
             EXPECT_EQ(f.W, 900);
         }},
        {"Height below the minimum", {Dw("Height", 300)}, [](auto &f) { EXPECT_EQ(f.H, 700); }},
        {"Width above the maximum", {Dw("Width", 5000)}, [](auto &f) { EXPECT_EQ(f.W, 1600); }},
        {"Width 101", {Dw("Width", 101)}, [](auto &f) { EXPECT_EQ(f.W, 640); }},
        {"Height negative", {Dw("Height", 0xFFFFF000)}, [](auto &f) { EXPECT_EQ(f.H, 750); }},
        {"Sizes beyond the work area", {Dw("Height", 0x7FFFFFFF), Dw("Width", 0x7FFFFFFF)}, [](auto &f) {
             EXPECT_EQ(f.H, 1000);
             EXPECT_EQ(f.W, 1600); // the maximum comes first
         }},
        {"FontSize huge", {Dw("FontSize", 0x7FFFFFFF)}, [](auto &f) { EXPECT_EQ(f.Font.Size, 35); }},
        {"FontSize 0", {Dw("FontSize", 0)}, [](auto &f) { EXPECT_EQ(f.Font.Size, 5); }},
        {"FontSize negative", {Dw("FontSize", 0x80000000)}, [](auto &f) { EXPECT_EQ(f.Font.Size, 5); }},
        {"FontCharSet beyond a byte", {Dw("FontCharSet", 256)}, [](auto &f) { EXPECT_EQ(f.Font.CharSet, 0); }},
        {"Voice beyond the dialog", {Dw("VoiceRate", 0x7FFFFFFF), Dw("VoiceVolume", 0)}, [](auto &f) {
             EXPECT_EQ(f.E.VoiceRate, 10);
             EXPECT_EQ(f.E.VoiceVolume, 5);
         }},
        {"WindowState 0", {Dw("WindowState", 0)}, [](auto &f) { EXPECT_EQ(f.State, wsNormal); }},
        {"WindowState 1 means maximized", {Dw("WindowState", 1)}, [](auto &f) { EXPECT_EQ(f.State, wsMaximized); }},
        {"WindowState 7", {Dw("WindowState", 7)}, [](auto &f) { EXPECT_EQ(f.State, wsMaximized); }},
        {"Modus 0", {Dw("Modus", 0)}, [](auto &f) { EXPECT_EQ(f.E.Modus, mNachtippen); }},
        {"Modus 5", {Dw("Modus", 5)}, [](auto &f) { EXPECT_EQ(f.E.Modus, mUeberschreiben); }},
        {"Modus as text", {Sz("Modus", "0")}, [](auto &f) { EXPECT_EQ(f.E.Modus, mUeberschreiben); }},
        {"Sapi 1", {Dw("Sapi", 1)}, [](auto &f) { EXPECT_EQ(f.E.Sapi, sapiBedarf); }},
        {"Sapi 3", {Dw("Sapi", 3)}, [](auto &f) { EXPECT_EQ(f.E.Sapi, sapiAus); }},
        {"Boolean 7", {Dw("Protokoll", 7), Dw("Korrektur", 0)}, [](auto &f) {
             EXPECT_TRUE(f.E.ProtokollS);
             EXPECT_FALSE(f.E.KorrekturS);
         }},
        {"Boolean as text", {Sz("Protokoll", "1")}, [](auto &f) { EXPECT_FALSE(f.E.ProtokollS); }},
        {"VoiceRate signed", {Dw("VoiceRate", 0xFFFFFFF6), Dw("VoiceVolume", 40)}, [](auto &f) {
             EXPECT_EQ(f.E.VoiceRate, -10);
             EXPECT_EQ(f.E.VoiceVolume, 40);
         }},
        {"FontStyle 6", {Dw("FontStyle", 6)}, [](auto &f) {
             EXPECT_TRUE(f.Font.Bold && f.Font.Underline);
             EXPECT_FALSE(f.Font.Italic || f.Font.StrikeOut);
         }},
        {"FontStyle -1", {Dw("FontStyle", 0xFFFFFFFF)}, [](auto &f) { EXPECT_EQ(f.Font.StyleBits(), 0u); }},
        {"FehlerErklaeren 0", {Dw("FehlerErklaeren", 0)}, [](auto &f) { EXPECT_FALSE(f.E.FehlerErklaerenS); }},
        {"FontName empty", {Sz("FontName", ""), Dw("FontSize", 20)}, [](auto &f) {
             EXPECT_EQ(f.Font.Name, QStringLiteral("Arial"));
             EXPECT_EQ(f.Font.Size, 20);
         }},
        {"FontColor RGB", {Dw("FontColor", 0x00336699)}, [](auto &f) {
             EXPECT_FALSE(f.Font.IsSystemColor());
             EXPECT_EQ(f.Font.Red(), 0x99);
             EXPECT_EQ(f.Font.Blue(), 0x33);
         }},
        {"Area and file", {Sz("KategorieFilename", "zahlen.kat"), Sz("DatenFilename", "reihe2.rtf")}, [](auto &f) {
             EXPECT_EQ(f.KatNr, 1);
             EXPECT_EQ(f.KatTitel, QStringLiteral("Zahlen"));
             EXPECT_EQ(f.Loaded, QStringLiteral("/kurs/zahl|*.txt *.rtf"));
             EXPECT_EQ(f.DatNr, 1);
             EXPECT_EQ(f.DatTitel, QStringLiteral("Zweite Reihe"));
         }},
        {"Area without its file", {Sz("KategorieFilename", "Grundkurs.kat"), Sz("DatenFilename", "weg.txt")},
         [](auto &f) {
             EXPECT_EQ(f.KatNr, 0);
             EXPECT_EQ(f.DatNr, -1);
             EXPECT_TRUE(f.DatTitel.isEmpty());
         }},
        {"Area gone", {Sz("KategorieFilename", "Weg.kat"), Sz("DatenFilename", "reihe1.txt")}, [](auto &f) {
             EXPECT_EQ(f.KatNr, -1);
             EXPECT_TRUE(f.Loaded.isEmpty());
             EXPECT_EQ(f.DatNr, -1);
         }},
    };
    TFakeFenster limits;
    limits.MinW = 640;
    limits.MinH = 700;
    limits.MaxW = 1600;
    limits.WorkW = 1920;
    limits.WorkH = 1000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(LoadWith(c.values, limits));
    }
}

TEST(RegistryLaden, AKeyThatCannotBeOpenedLoadsNothing)
{
    TFakeRegistry reg;
    reg.FailOpen = true;
    TFakeFenster f;
    const TEinstellungen before = f.E;
    RegistryLadenSpeichern(reg, f, true);
    EXPECT_EQ(f.E, before);
    EXPECT_EQ(f.Hintergrund, -5);
    EXPECT_EQ(f.StimmeGesetzt, 0); // the voice is not applied either
    RegistryLadenSpeichern(reg, f, false);
    reg.FailOpen = false;
    EXPECT_FALSE(reg.KeyExists(Key));
}

TEST(RegistrySpeichern, WritesEveryValueInOrder)
{
    TFakeRegistry reg;
    TFakeFenster f;
    f.State = wsMaximized;
    f.HasNormalS = true;
    f.NormalW = 800;
    f.NormalH = 600;
    f.Font = TTrainingFont();
    f.Font.Bold = f.Font.Underline = true;
    f.Hintergrund = 4;
    EinstellungenVorgaben(f.E);
    f.E.SoundsArr[sFalsch] = false;
    RegistryLadenSpeichern(reg, f, false);

    const TRegKeyData k = reg.Key(Key);
    EXPECT_EQ(k.Names(), (QStringList{"WindowState", "Height", "Width", "KategorieFilename", "DatenFilename", "Modus",
                                      "TextVerschwinden", "SoundsWiedergeben", "Sounds", "Mp3Text", "GrossKlein",
                                      "Korrektur", "Protokoll", "BigCursor", "Sapi", "Stimme", "VoiceRate",
                                      "VoiceVolume", "HintColor", "FontName", "FontSize", "FontColor", "FontCharSet",
                                      "FontStyle", "FehlerErklaeren"}));
    for (const TRegValue &v : k.Values()) {
        const bool text = v.Name == u"KategorieFilename" || v.Name == u"DatenFilename" || v.Name == u"Sounds" ||
                          v.Name == u"Stimme" || v.Name == u"FontName";
        EXPECT_EQ(v.Type, text ? TRegType::String : TRegType::DWord) << v.Name.toStdString();
    }
    EXPECT_EQ(k.Find("WindowState")->DWord, 2u);
    EXPECT_EQ(k.Find("Width")->DWord, 800u); // the normal position's size
    EXPECT_EQ(k.Find("Height")->DWord, 600u);
    EXPECT_EQ(k.Find("FontStyle")->DWord, 6u);
    EXPECT_EQ(k.Find("FontColor")->DWord, 0xFF000008u);
    EXPECT_EQ(k.Find("Sounds")->Text, QStringLiteral("10111"));
    EXPECT_EQ(k.Find("VoiceRate")->DWord, 0xFFFFFFFFu);
    EXPECT_EQ(k.Find("KategorieFilename")->Text, QString());
    EXPECT_EQ(k.Find("HintColor")->DWord, 4u);
    EXPECT_EQ(k.Find("FehlerErklaeren")->DWord, 1u);
}

TEST(RegistrySpeichern, MinimizedSavesNormalAndSizesStayInTheLimits)
{
    TFakeRegistry reg;
    TFakeFenster f;
    f.State = wsMinimized;
    f.W = 160; // what a minimised window reports
    f.H = 30;
    f.MinW = 640;
    f.MinH = 480;
    f.MaxW = 1000;
    f.HasNormalS = true;
    f.NormalW = 1200;
    f.NormalH = 300;
    RegistryLadenSpeichern(reg, f, false);
    const TRegKeyData k = reg.Key(Key);
    EXPECT_EQ(k.Find("WindowState")->DWord, 0u);
    EXPECT_EQ(k.Find("Width")->DWord, 1000u);
    EXPECT_EQ(k.Find("Height")->DWord, 480u);

    f.HasNormalS = false; // the platform does not tell: the current size, limited
    f.State = wsMaximized;
    RegistryLadenSpeichern(reg, f, false);
    EXPECT_EQ(reg.Key(Key).Find("Width")->DWord, 640u);
}

// Values the window could not use are never written back, and a save is one change.
TEST(RegistrySpeichern, OutOfRangeValuesAreLimitedAndSavedInOneUpdate)
{
    TFakeRegistry reg;
    TFakeFenster f;
    f.W = f.H = 0x7FFFFFFF;
    f.WorkW = 1280;
    f.WorkH = 720;
    f.MinW = 1000;
    f.MinH = 800; // larger than the work area: the minimum wins
    f.Font.Size = 0x7FFFFFFF;
    f.E.VoiceRate = -99;
    f.E.VoiceVolume = 1000;
    RegistryLadenSpeichern(reg, f, false);
    const TRegKeyData k = reg.Key(Key);
    EXPECT_EQ(k.Find("Width")->DWord, 1280u);
    EXPECT_EQ(k.Find("Height")->DWord, 800u);
    EXPECT_EQ(k.Find("FontSize")->DWord, 35u);
    EXPECT_EQ(k.Find("VoiceRate")->DWord, quint32(-10));
    EXPECT_EQ(k.Find("VoiceVolume")->DWord, 100u);
    EXPECT_EQ(reg.UpdatesStored, 1);
    EXPECT_EQ(reg.LoneWrites, 0);
}

TEST(RegistrySpeichern, SaveThenLoadGivesEveryValueBack)
{
    TFakeRegistry reg;
    TFakeFenster a;
    a.State = wsMaximized;
    a.W = 1111;
    a.H = 777;
    a.KatNr = 1;
    a.Dateien = {{"x", {}, "a.txt"}, {"Zweite Reihe", {}, "reihe2.rtf"}};
    a.DatNr = 1;
    a.E.Modus = mNachtippen;
    a.E.TextVerschwindenS = true;
    a.E.SoundsWiedergebenS = false;
    a.E.SoundsArr = {false, true, false, true, false};
    a.E.Mp3TextS = false;
    a.E.GrossKleinS = false;
    a.E.KorrekturS = false;
    a.E.ProtokollS = true;
    a.E.BigCursorS = false;
    a.E.Sapi = sapiBedarf;
    a.E.Stimme = QStringLiteral("Microsoft Hedda \"Desktop\" - German");
    a.E.VoiceRate = -7;
    a.E.VoiceVolume = 55;
    a.Hintergrund = 17;
    a.Font = TTrainingFont{QStringLiteral("Verdana"), 28, TTrainingFont::RgbColor(10, 20, 30), 238,
                           true, false, true, true};
    RegistryLadenSpeichern(reg, a, false);

    TFakeFenster b;
    RegistryLadenSpeichern(reg, b, true);
    EXPECT_EQ(b.State, wsMaximized);
    EXPECT_EQ(b.W, 1111);
    EXPECT_EQ(b.H, 777);
    EXPECT_EQ(b.KatNr, 1);
    EXPECT_EQ(b.DatNr, 1);
    EXPECT_EQ(b.DatTitel, QStringLiteral("Zweite Reihe"));
    EXPECT_EQ(b.E, a.E);
    EXPECT_EQ(b.Hintergrund, 17);
    EXPECT_EQ(b.Font, a.Font);
}

} // namespace
