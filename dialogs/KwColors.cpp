/*
 * Supplies the dialog's colour table and default wording, and converts colours to and from packed
 * integers. TColors joins the fixed values with a list of names by index, so a row in the lists it
 * fills is also the index that Items expects. Names and suffix can come from a TBackFontDlgTexts,
 * whose Completed fills gaps from Defaults. Texts with placeholders are meant to pass through
 * FormatText, which depends on the order of its arguments.
 */
#include "KwColors.h"

namespace {

struct TRgb
{
    int R, G, B;
};

// Paired with Namen by position, so both arrays must keep the same order. Moving an entry also
// changes the Index that TColors gives it.
constexpr TRgb Werte[ColorCount] = {{0, 0, 0},       {255, 255, 255}, {255, 255, 0}, {0, 0, 255},     {0, 0, 128},
                                    {166, 202, 240}, {0, 128, 128},   {0, 128, 0},   {192, 220, 192}, {0, 255, 0},
                                    {128, 128, 0},   {128, 128, 128}, {255, 0, 0},   {128, 0, 128},   {255, 0, 255},
                                    {192, 192, 192}, {128, 0, 0}};

const char *const Namen[ColorCount] = {"Schwarz",  "Weiß",    "Gelb",     "Blau",     "Marineblau", "Himmelblau",
                                       "Blaugrün", "Grün",    "Minzgrün", "Gelbgrün", "Olivgrün",   "Grau",
                                       "Rot",      "Violett", "Lila",     "Silber",   "Braun"};

} // namespace

// Alpha is dropped. Himmelblau (166, 202, 240) becomes 166 + 51712 + 15728640 = 15780518.
quint32 FarbWert(const QColor &c)
{
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

// Reads only the low 24 bits and gives an opaque colour, so anything in the top byte is lost.
QColor FarbeAusWert(quint32 wert)
{
    return QColor(int(wert & 0xFF), int(wert >> 8 & 0xFF), int(wert >> 16 & 0xFF));
}

TBackFontDlgTexts TBackFontDlgTexts::Defaults()
{
    TBackFontDlgTexts t;
    t.WindowCaption = QStringLiteral("Schrifteinstellungen");
    t.FontColumnCaption = QStringLiteral("Schriftart");
    t.FontSizeCaption = QStringLiteral("Schrift&größe (%d-%d):");
    t.BoldCaption = QStringLiteral("&Fett");
    t.PreviewText = QStringLiteral("Das ist eine Vorschau, wie der Text aussehen wird.");
    t.OkCaption = QStringLiteral("O&K");
    t.CancelCaption = QStringLiteral("&Abbrechen");
    t.InsertCaption = QStringLiteral("Einfügen");
    t.CopyCaption = QStringLiteral("&Kopieren");
    t.SelectAllCaption = QStringLiteral("Alles &markieren");
    t.BackgroundSuffix = QStringLiteral(" (Hintergrund)");
    t.EqualColorsQuestion = QStringLiteral("Schriftfarbe und Hintergrundfarbe sind identisch!\r\n"
                                           "Soll trotzdem fortgesetzt werden?");
    t.TolkFontName = QStringLiteral("Schriftart: %s");
    t.TolkFontColor = QStringLiteral("Schriftfarbe: %s");
    t.TolkFontSize = QStringLiteral("Schriftgröße (%d bis %d): %s");
    t.TolkBackColor = QStringLiteral("Hintergrundfarbe: %s");
    // The names are stored as UTF-8 bytes, so they must be decoded as such for the umlauts and ß
    // to survive.
    for (int i = 0; i < ColorCount; ++i)
        t.ColorNames[std::size_t(i)] = QString::fromUtf8(Namen[i]);
    return t;
}

// Works on a copy and leaves this object unchanged. An empty text counts as not set, so a caller
// can't blank out a caption by passing an empty string.
TBackFontDlgTexts TBackFontDlgTexts::Completed() const
{
    const TBackFontDlgTexts d = Defaults();
    TBackFontDlgTexts t = *this;
    // A new text field must be added to this list as well, otherwise it stays empty when the
    // caller leaves it out.
    QString TBackFontDlgTexts::*const felder[] = {
        &TBackFontDlgTexts::WindowCaption,    &TBackFontDlgTexts::FontColumnCaption,
        &TBackFontDlgTexts::FontSizeCaption,  &TBackFontDlgTexts::BoldCaption,
        &TBackFontDlgTexts::PreviewText,      &TBackFontDlgTexts::OkCaption,
        &TBackFontDlgTexts::CancelCaption,    &TBackFontDlgTexts::InsertCaption,
        &TBackFontDlgTexts::CopyCaption,      &TBackFontDlgTexts::SelectAllCaption,
        &TBackFontDlgTexts::BackgroundSuffix, &TBackFontDlgTexts::EqualColorsQuestion,
        &TBackFontDlgTexts::TolkFontName,     &TBackFontDlgTexts::TolkFontColor,
        &TBackFontDlgTexts::TolkFontSize,     &TBackFontDlgTexts::TolkBackColor};
    for (auto feld : felder)
        if ((t.*feld).isEmpty())
            t.*feld = d.*feld;
    for (std::size_t i = 0; i < t.ColorNames.size(); ++i)
        if (t.ColorNames[i].isEmpty())
            t.ColorNames[i] = d.ColorNames[i];
    return t;
}

// Makes a single pass, so a percent sign inside an inserted argument is not expanded again. "%d"
// and "%s" are treated alike, "%%" gives one percent sign, and any other "%" is copied as it
// stands. Missing arguments become empty text and surplus ones are ignored. "Schriftgröße (%d bis
// %d): %s" with 8, 72, 12 gives "Schriftgröße (8 bis 72): 12".
QString FormatText(const QString &format, const QStringList &args)
{
    QString out;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size()) {
            const QChar k = format.at(i + 1);
            if (k == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (k == u'd' || k == u's') {
                out += next < args.size() ? args.at(next) : QString();
                ++next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

TColors::TColors() : TColors(TBackFontDlgTexts::Defaults().ColorNames, TBackFontDlgTexts::Defaults().BackgroundSuffix)
{
}

TColors::TColors(const std::array<QString, ColorCount> &colorNames, const QString &backgroundSuffix)
    : FBackgroundSuffix(backgroundSuffix)
{
    for (int i = 0; i < ColorCount; ++i) {
        const TRgb &w = Werte[i];
        // Packs the value exactly as FarbWert does, so a result of FarbWert can be looked up with
        // FindColor. Index equals the position in FList.
        FList.append({i, quint32(w.R) | quint32(w.G) << 8 | quint32(w.B) << 16, colorNames[std::size_t(i)]});
    }
}

// Replaces whatever the list held. Row n belongs to Items(n) in both variants; only the suffix
// differs.
void TColors::FillStringList(QStringList &sl, bool isBackground) const
{
    sl.clear();
    for (const TColorName &c : FList)
        sl.append(isBackground ? c.Name + FBackgroundSuffix : c.Name);
}

// On failure colorName keeps its old content, so callers must check the result. The comparison
// covers all 32 bits, so a value with anything in the top byte finds no match.
bool TColors::FindColor(quint32 color, TColorName &colorName) const
{
    for (const TColorName &c : FList)
        if (c.Color == color) {
            colorName = c;
            return true;
        }
    return false;
}

// An index of -1, as a combo box without a selection reports, therefore yields the first colour,
// black. The reference points into FList and is valid only as long as this object lives.
const TColorName &TColors::Items(int index) const
{
    return index >= 0 && index < FList.size() ? FList.at(index) : FList.at(0);
}
