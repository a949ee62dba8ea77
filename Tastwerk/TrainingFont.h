#pragma once
// The training font of the text fields, window-free. The colour keeps the Windows
// encoding the settings store: 00BBGGRR for a colour, FF0000nn for system colour nn.
#include <QString>
#include <cstdint>

struct TTrainingFont
{
    static constexpr quint32 clWindowText = 0xFF000008; // system colour 8
    static constexpr quint32 fsItalic = 1, fsBold = 2, fsUnderline = 4, fsStrikeOut = 8;

    QString Name = QStringLiteral("Arial");
    int Size = 12; // points
    quint32 Color = clWindowText;
    int CharSet = 0;
    bool Italic = false;
    bool Bold = false;
    bool Underline = false;
    bool StrikeOut = false;

    static quint32 RgbColor(int red, int green, int blue)
    {
        return quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16;
    }
    bool IsSystemColor() const { return (Color & 0xFF000000u) == 0xFF000000u; }
    int SystemColorNumber() const { return int(Color & 0xFF); }
    int Red() const { return int(Color & 0xFF); }
    int Green() const { return int(Color >> 8 & 0xFF); }
    int Blue() const { return int(Color >> 16 & 0xFF); }

    quint32 StyleBits() const
    {
        return (Italic ? fsItalic : 0u) | (Bold ? fsBold : 0u) | (Underline ? fsUnderline : 0u) |
               (StrikeOut ? fsStrikeOut : 0u);
    }
    void SetStyleBits(quint32 bits)
    {
        Italic = bits & fsItalic;
        Bold = bits & fsBold;
        Underline = bits & fsUnderline;
        StrikeOut = bits & fsStrikeOut;
    }

    bool operator==(const TTrainingFont &) const = default;
};
