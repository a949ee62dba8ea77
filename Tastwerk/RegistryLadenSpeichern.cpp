/*
 * Moves the trainer's settings between one record and the named values of a single registry key.
 * Loading works on a copy of the record, replaces missing or unusable values with defaults or
 * limits, and hands the copy back once everything is read. Saving applies the same limits to
 * window size, voice and font size and writes the values within one update. Both directions size
 * the window by the record's Grenzen, so these must be filled in before either call.
 */
#include "RegistryLadenSpeichern.h"

#include <algorithm>
#include <memory>

const QString RegistrySettingsKey = QStringLiteral("\\Software\\Tastwerk");

namespace {

// Reinterprets the unsigned registry value as signed, so 0xFFFFFFFF comes back as -1. Negative
// voice rates depend on this.
std::optional<qint32> ReadInt(const IRegistryKey &key, const QString &name)
{
    const std::optional<quint32> v = key.ReadDWord(name);
    if (!v)
        return std::nullopt;
    return qint32(*v);
}

int IntOr(const IRegistryKey &key, const QString &name, int fallback)
{
    return ReadInt(key, name).value_or(fallback);
}

bool BoolOr(const IRegistryKey &key, const QString &name, bool fallback)
{
    const std::optional<quint32> v = key.ReadDWord(name);
    return v ? *v != 0 : fallback;
}

void Laden(IRegistryKey &key, TTrainerEinstellungen &r)
{
    const TFensterGrenzen &g = r.Grenzen;
    // A missing value leaves the state as it was; any number except 0 counts as maximized.
    if (const std::optional<qint32> v = ReadInt(key, QStringLiteral("WindowState")))
        r.WindowState = *v == 0 ? wsNormal : wsMaximized;
    // Heights and widths of 100 or less are ignored, and the record keeps what it held before.
    const std::optional<qint32> height = ReadInt(key, QStringLiteral("Height"));
    if (height && *height > 100)
        r.Height = FensterMassBegrenzen(*height, g.MinHeight, g.MaxHeight, g.WorkAreaHeight);
    const std::optional<qint32> width = ReadInt(key, QStringLiteral("Width"));
    if (width && *width > 100)
        r.Width = FensterMassBegrenzen(*width, g.MinWidth, g.MaxWidth, g.WorkAreaWidth);

    r.KategorieFilename = key.ReadString(QStringLiteral("KategorieFilename")).value_or(QString());
    r.DatenFilename = key.ReadString(QStringLiteral("DatenFilename")).value_or(QString());

    TEinstellungen &e = r.Einst;
    const std::optional<qint32> modus = ReadInt(key, QStringLiteral("Modus"));
    // An empty optional equals neither mode, so a missing value and an unknown number both end in
    // mUeberschreiben.
    e.Modus = modus == mNachtippen || modus == mUeberschreiben ? TModus(*modus) : mUeberschreiben;
    e.TextVerschwindenS = BoolOr(key, QStringLiteral("TextVerschwinden"), false);
    const std::optional<QString> sounds = key.ReadString(QStringLiteral("Sounds"));
    // Sounds holds one character per sound. A sound without a character is on, otherwise only '1'
    // turns it on: "10" gives on, off, and on for the rest.
    for (int i = 0; i < SoundCount; ++i)
        e.SoundsArr[i] = !sounds || sounds->size() <= i || sounds->at(i) == u'1';
    e.SoundsWiedergebenS = BoolOr(key, QStringLiteral("SoundsWiedergeben"), true);
    e.Mp3TextS = BoolOr(key, QStringLiteral("Mp3Text"), true);
    e.GrossKleinS = BoolOr(key, QStringLiteral("GrossKlein"), true);
    e.KorrekturS = BoolOr(key, QStringLiteral("Korrektur"), true);
    e.ProtokollS = BoolOr(key, QStringLiteral("Protokoll"), false);
    e.BigCursorS = BoolOr(key, QStringLiteral("BigCursor"), true);
    e.FehlerErklaerenS = BoolOr(key, QStringLiteral("FehlerErklaeren"), true);

    const std::optional<qint32> sapi = ReadInt(key, QStringLiteral("Sapi"));
    // The range is checked before the cast, so no number outside the enumeration gets into Sapi.
    e.Sapi = sapi && *sapi >= sapiEin && *sapi <= sapiAus ? TSapi(*sapi) : sapiAus;
    e.Stimme = key.ReadString(QStringLiteral("Stimme")).value_or(QString());
    e.VoiceRate = std::clamp(IntOr(key, QStringLiteral("VoiceRate"), -1), MinVoiceRate, MaxVoiceRate);
    e.VoiceVolume = std::clamp(IntOr(key, QStringLiteral("VoiceVolume"), 100), MinVoiceVolume, MaxVoiceVolume);

    TTrainingFont &font = r.Font;
    font = TTrainingFont();
    font.Name = key.ReadString(QStringLiteral("FontName")).value_or(QString());
    if (font.Name.isEmpty())
        font.Name = QStringLiteral("Arial");
    font.Size = std::clamp(IntOr(key, QStringLiteral("FontSize"), 12), MinFontSize, MaxFontSize);
    font.Color = key.ReadDWord(QStringLiteral("FontColor")).value_or(TTrainingFont::clWindowText);
    font.CharSet = IntOr(key, QStringLiteral("FontCharSet"), 0);
    if (font.CharSet < 0 || font.CharSet > 255) // one byte
        font.CharSet = 0;
    const std::optional<quint32> style = key.ReadDWord(QStringLiteral("FontStyle"));
    // All bits set is taken as no style at all, the same as a missing value.
    font.SetStyleBits(style && *style != 0xFFFFFFFFu ? *style : 0);

    // 12 and 13 lie inside the accepted range, so they are remapped explicitly to 11 and 17. Other
    // numbers from 0 to 18 stay, and 19 or -1 becomes 1.
    int n = IntOr(key, QStringLiteral("HintColor"), 1);
    if (n == 12)
        n = 11;
    else if (n == 13)
        n = 17;
    if (n < 0 || n > 18)
        n = 1;
    r.HintergrundNr = n;
}

void Speichern(IRegistryKey &key, const TTrainerEinstellungen &r)
{
    const TFensterGrenzen &g = r.Grenzen;
    // An empty size enters as 0 and is raised to the window's minimum. If that is 0 too, 0 is
    // stored, which loading ignores.
    const int width = FensterMassBegrenzen(r.Width.value_or(0), g.MinWidth, g.MaxWidth, g.WorkAreaWidth);
    const int height = FensterMassBegrenzen(r.Height.value_or(0), g.MinHeight, g.MaxHeight, g.WorkAreaHeight);

    const TEinstellungen &e = r.Einst;
    QString sounds;
    for (bool on : e.SoundsArr)
        sounds += on ? u'1' : u'0';
    const TTrainingFont &font = r.Font;
    // One atomic write for the whole save.
    TRegistryUpdate update(key);
    // The qint64 parameter takes negative numbers as well as full 32-bit colors. The cast wraps -1
    // to 4294967295, which ReadInt turns back into -1.
    const auto dw = [&](const char *name, qint64 v) { key.WriteDWord(QLatin1String(name), quint32(v)); };
    const auto str = [&](const char *name, const QString &v) { key.WriteString(QLatin1String(name), v); };

    // Minimized, normal and unset states are all stored as 0, so a minimized window is loaded as
    // normal.
    dw("WindowState", r.WindowState == wsMaximized ? 2 : 0);
    dw("Height", height);
    dw("Width", width);
    str("KategorieFilename", r.KategorieFilename);
    str("DatenFilename", r.DatenFilename);
    dw("Modus", e.Modus);
    dw("TextVerschwinden", e.TextVerschwindenS);
    dw("SoundsWiedergeben", e.SoundsWiedergebenS);
    str("Sounds", sounds);
    dw("Mp3Text", e.Mp3TextS);
    dw("GrossKlein", e.GrossKleinS);
    dw("Korrektur", e.KorrekturS);
    dw("Protokoll", e.ProtokollS);
    dw("BigCursor", e.BigCursorS);
    dw("Sapi", e.Sapi);
    str("Stimme", e.Stimme);
    dw("VoiceRate", std::clamp(e.VoiceRate, MinVoiceRate, MaxVoiceRate));
    dw("VoiceVolume", std::clamp(e.VoiceVolume, MinVoiceVolume, MaxVoiceVolume));
    dw("HintColor", r.HintergrundNr);
    str("FontName", font.Name);
    dw("FontSize", std::clamp(font.Size, MinFontSize, MaxFontSize));
    dw("FontColor", font.Color);
    dw("FontCharSet", font.CharSet);
    dw("FontStyle", font.StyleBits());
    // Values the trainer added later follow the original ones, so older files keep their order.
    dw("FehlerErklaeren", e.FehlerErklaerenS);
}

} // namespace

// The order decides which limit wins. With minimum 600, maximum 1000 and work area 900, 1200 drops
// to 1000 and then to 900. With a work area of 500, the result is 600, because the minimum
// outranks it.
int FensterMassBegrenzen(int value, int minimum, int maximum, int workArea)
{
    value = std::max(value, minimum);
    if (maximum > 0)
        value = std::min(value, maximum);
    if (workArea > 0)
        value = std::min(value, std::max(workArea, minimum));
    return value;
}

bool TTrainerEinstellungen::Laden(IRegistry &registry)
{
    const std::unique_ptr<IRegistryKey> key = registry.OpenKey(RegistrySettingsKey, true);
    if (!key)
        return false;
    // The copy keeps Grenzen and window values the key lacks, and an exception while reading
    // leaves the current settings untouched. The leading :: is needed because the member of the
    // same name hides the free function.
    TTrainerEinstellungen neu = *this;
    ::Laden(*key, neu);
    *this = std::move(neu);
    return true;
}

void TTrainerEinstellungen::Speichern(IRegistry &registry) const
{
    // If the key cannot be opened, nothing is saved and the caller is not told.
    if (const std::unique_ptr<IRegistryKey> key = registry.OpenKey(RegistrySettingsKey, true))
        ::Speichern(*key, *this);
}
