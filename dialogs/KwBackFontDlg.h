#pragma once
// Modal dialog in which the learner chooses font, size, boldness, font colour and background,
// with a live preview; every field announces itself through the screen reader.
#include <QDialog>
#include <QFont>
#include <QStringList>
#include <functional>
#include <memory>

#include "KwColors.h"
#include "KwTimer.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class TTolkSRD;
class TUpDown;

class TBackFontDlg : public QDialog
{
    Q_OBJECT
public:
    // aktFontColor is the colour of aktFont; tolk may be null (no announcements).
    TBackFontDlg(QWidget *owner, const QColor &aktBackColor, const QFont &aktFont, const QColor &aktFontColor,
                 TTolkSRD *tolk, const TTimerFabrik &timerMachen = QtTimerMachen);
    TBackFontDlg(QWidget *owner, const QColor &aktBackColor, const QFont &aktFont, const QColor &aktFontColor,
                 const TBackFontDlgTexts &texts, TTolkSRD *tolk, const TTimerFabrik &timerMachen = QtTimerMachen);
    ~TBackFontDlg() override;

    // The chosen font: a copy of the current one with the chosen name, size, boldness (no other
    // style) and colour.
    void GetNewFont(QFont &font, QColor &color) const;
    QColor NewBackColor() const;

    const TBackFontDlgTexts &Texts() const { return FTexts; }
    const TColors &Colors() const { return *FColors; }
    const QStringList &InstalledFonts() const { return FFonts; }
    int MaxLvFontsWidth() const { return FMaxLvFontsWidth; }

    // The Yes/No confirmation; a message box unless replaced.
    std::function<bool(const QString &)> FrageJaNein;
    // The beep of a refused paste; the desktop's unless replaced by the program's sound output.
    std::function<void()> Pieps;

    QTreeWidget *LvFonts;
    QLabel *LeSizeLabel;
    QLineEdit *LeSize;
    TUpDown *UpDown1;
    QCheckBox *CbBold;
    QComboBox *CoBoColors, *CoBoBackColors;
    QLineEdit *EditTest;
    QPushButton *Btn1OK, *Btn2Cancel;
    QMenu *PuMenu1, *PuMenuVorschau;
    QAction *PuEinfuegen, *PuVorschauAllesMarkieren, *PuVorschauKopieren;
    std::unique_ptr<ITimer> TimerTolk;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void CaptionZuweisen();
    void FontsEinlesen();
    void Anfangswerte();
    void SchriftartZuweisen();
    void SchalterEinrichten();
    void VorschauAktualisieren();
    void PuMenuVorschauPopup();
    void LeSizeChange();
    void FokusWechsel(QWidget *alt, QWidget *neu);
    void TimerTolkTimer();
    static void Markieren(QComboBox *box, int index);

    QColor FAktBackColor;
    QFont FAktFont;
    QColor FAktFontColor;
    int FBtnWidth = 125;
    std::unique_ptr<TColors> FColors;
    int FLeer = 5;
    int FMaxLvFontsWidth = 0;
    int FRand = 10;
    TTolkSRD *FTolk = nullptr;
    TBackFontDlgTexts FTexts;
    QStringList FFonts;
    int FAktFontRow = -1;
};
