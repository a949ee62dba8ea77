#pragma once
// The named colours of the font dialog and every wording the dialog shows or speaks.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

inline constexpr int ColorCount = 17;

// Colour values are red + 256 * green + 65536 * blue, as the settings store them.
quint32 FarbWert(const QColor &c);
QColor FarbeAusWert(quint32 wert);

struct TColorName
{
    int Index = 0;
    quint32 Color = 0;
    QString Name;

    QColor QtColor() const { return FarbeAusWert(Color); }
};

struct TBackFontDlgTexts
{
    QString WindowCaption;
    QString FontColumnCaption;
    QString FontSizeCaption;
    QString BoldCaption;
    QString PreviewText;
    QString OkCaption;
    QString CancelCaption;
    QString InsertCaption;
    QString CopyCaption;
    QString SelectAllCaption;
    QString BackgroundSuffix;
    QString EqualColorsQuestion;
    QString TolkFontName;
    QString TolkFontColor;
    QString TolkFontSize;
    QString TolkBackColor;
    std::array<QString, ColorCount> ColorNames;

    static TBackFontDlgTexts Defaults();
    // Every empty field (and colour name) takes its default.
    TBackFontDlgTexts Completed() const;
};

// Fills the "%d" and "%s" placeholders of a text in order.
QString FormatText(const QString &format, const QStringList &args);

class TColors
{
public:
    TColors();
    TColors(const std::array<QString, ColorCount> &colorNames, const QString &backgroundSuffix);

    int Count() const { return int(FList.size()); }
    void FillStringList(QStringList &sl, bool isBackground) const;
    // The first entry with that value.
    bool FindColor(quint32 color, TColorName &colorName) const;
    // Outside the table the first entry answers.
    const TColorName &Items(int index) const;

private:
    QString FBackgroundSuffix;
    QList<TColorName> FList;
};
