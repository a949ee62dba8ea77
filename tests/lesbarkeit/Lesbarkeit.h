#pragma once
// Readability from the pixels: every visible text of a window against the colour really behind it,
// for every background the learner can choose, at small, large and the largest font sizes.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

// A background of the trainer's table with the font colour a learner would pick for it.
struct TFarbpaar
{
    QString Name;
    int Nr; // background number
    QColor Schrift, Hintergrund;
};

// The 19 backgrounds; number 1 (black on white) is the trainer's default pair.
const std::vector<TFarbpaar> &Farbpaare();
inline constexpr int Groessen[] = {12, 24, 35};

// One window of the table: Zeigen shows it in the given font and colours and returns the window;
// Halter keeps whatever it needs alive. Umfaerben, when set, gives the shown window a new pair
// (cheaper than a new window per pair).
struct TFensterArt
{
    const char *Name;
    bool NurStandardpaar; // the converter has no colour choice
    std::function<QWidget *(std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &paar)> Zeigen;
    std::function<void(QWidget *fenster, const QFont &font, const TFarbpaar &paar)> Umfaerben;
};

// The windows of the program this test is linked into.
std::vector<TFensterArt> Fensterliste();

// Contrast ratio by relative luminance.
double Leuchtkontrast(const QColor &a, const QColor &b);

// Checks one shown window with gtest expectations; saves its picture when bild is not empty.
void FensterPruefen(QWidget *fenster, const TFarbpaar &paar, const QString &bild);
