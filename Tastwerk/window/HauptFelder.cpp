// Layout, fonts and colours, titles, the status line and the settings the registry touches.
#include "Haupt.h"

#include <QScreen>

#include "KwFontMetrics.h"
#include "KwHintergrund.h"
#include "KwStil.h"
#include "MemoFeld.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

QFont TForm1::TrainingsQFont() const
{
    const TTrainingFont &font = FTrainer.Einstellungen().Font;
    QFont f(font.Name);
    f.setPointSize(qMax(1, font.Size));
    f.setItalic(font.Italic);
    f.setBold(font.Bold);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    return f;
}

QColor TForm1::Hintergrundfarbe() const
{
    return FHintergrund->HintergrundFarbe();
}

QColor TForm1::Schriftfarbe() const
{
    const TTrainingFont &font = FTrainer.Einstellungen().Font;
    if (font.IsSystemColor())
        return palette().color(QPalette::WindowText);
    return QColor(font.Red(), font.Green(), font.Blue());
}

TAnzeigeStil TForm1::Stil() const
{
    return {TrainingsQFont(), Schriftfarbe(), Hintergrundfarbe()};
}

void TForm1::Einrichten()
{
    FHintergrund->SetHintergrundNr(FTrainer.Einstellungen().HintergrundNr);
    // The enlarged caret is only ever drawn, never taken back: without it the fields get their thin one now.
    if (!FTrainer.Einst().BigCursorS)
        for (TMemoFeld *m : {Memo1, Memo2})
            m->setCursorWidth(1);
    SchriftartZuweisen();
    Lauf().NewCaret();
}

void TForm1::SchriftartZuweisen()
{
    const QFont f = TrainingsQFont();
    const QPalette pal = KwPalette(Schriftfarbe(), Hintergrundfarbe());
    // The space around the fields takes the background as well: a light frame would glare.
    centralWidget()->setPalette(pal);
    centralWidget()->setAutoFillBackground(true);
    for (QWidget *w :
         {static_cast<QWidget *>(Memo1), static_cast<QWidget *>(Memo2), static_cast<QWidget *>(statusBar())}) {
        w->setFont(f);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    for (QLabel *l : StatusFeld) {
        l->setFont(f);
        l->setPalette(pal);
    }
    QFont titel = f;
    titel.setPointSize(f.pointSize() + 1);
    titel.setBold(true);
    titel.setUnderline(true);
    Lbl1Datentitel->setFont(titel);
    Lbl1Datentitel->setPalette(pal);
    Lbl1Datentitel->setAutoFillBackground(true);
    MenuesZuweisen(this, f, Schriftfarbe(), Hintergrundfarbe());
    SchalterEinrichten();
}

void TForm1::SchalterEinrichten()
{
    const QFont f = TrainingsQFont();
    const int statusHoehe = GetControlHeight(f, statusBar());
    StatuszeileEinrichten();
    const int cw = centralWidget()->width();
    TitelEinpassen();
    Lbl1Datentitel->move((cw - Lbl1Datentitel->width()) / 2, 20);
    const int left = 10, breite = cw - 2 * left;
    const int top = Lbl1Datentitel->y() + Lbl1Datentitel->height() + 20;
    const bool nachtippen = FTrainer.Modus() == mNachtippen;
    // Four status lines high; lower only where a large font would push a field under the status line.
    const int frei = height() - (menuWidget() ? menuWidget()->sizeHint().height() : 0) - statusBar()->height() - top -
                     (nachtippen ? 20 : 0) - 10;
    const int hoehe = std::max(statusHoehe, std::min(4 * statusHoehe, frei / (nachtippen ? 2 : 1)));
    Memo1->setVisible(nachtippen);
    Memo1->setGeometry(left, top, breite, hoehe);
    Memo2->setGeometry(left, nachtippen ? top + hoehe + 20 : top, breite, hoehe);
}

void TForm1::TitelEinpassen()
{
    // One line as long as it fits; a title wider than the window wraps instead of being cut.
    Lbl1Datentitel->setWordWrap(false);
    Lbl1Datentitel->adjustSize();
    const int breite = centralWidget()->width() - 20;
    if (Lbl1Datentitel->width() > breite && breite > 0) {
        Lbl1Datentitel->setWordWrap(true);
        Lbl1Datentitel->resize(breite, Lbl1Datentitel->heightForWidth(breite));
    }
}

void TForm1::StatuszeileEinrichten()
{
    const QFont f = TrainingsQFont();
    const int zeile = GetControlHeight(f, statusBar());
    const int w = width();
    const int f0 = Prozent(w, 15), f1 = Prozent(w, 14), f2 = Prozent(w, 22);
    const int breiten[4] = {f0, f1, f2, w - f0 - f1 - f2};
    bool passtS = true;
    for (int i = 0; i < 4; ++i)
        passtS = passtS && GetTextWidth(StatusFeld[i]->font(), StatusFeld[i]->text()) <= breiten[i];
    if (passtS) {
        int x = 0;
        for (int i = 0; i < 4; ++i) {
            StatusFeld[i]->setGeometry(x, 0, breiten[i], zeile);
            x += breiten[i];
        }
        statusBar()->setFixedHeight(zeile);
        return;
    }
    // A large font cuts the texts in their shares of the line: the key hints get a line of
    // their own below, the other three share the first one, and every field wraps at need.
    const int rest = f0 + f1 + f2;
    const int oben[3] = {w * f0 / rest, w * f1 / rest, w - w * f0 / rest - w * f1 / rest};
    int hoehe1 = zeile;
    for (int i = 0; i < 3; ++i)
        hoehe1 = std::max(hoehe1, StatusFeld[i]->heightForWidth(oben[i]) + 6);
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        StatusFeld[i]->setGeometry(x, 0, oben[i], hoehe1);
        x += oben[i];
    }
    const int hoehe2 = std::max(zeile, StatusFeld[3]->heightForWidth(w) + 6);
    StatusFeld[3]->setGeometry(0, hoehe1, w, hoehe2);
    statusBar()->setFixedHeight(hoehe1 + hoehe2);
}

void TForm1::SetStatusFeld(int index, const QString &text)
{
    if (index < 0 || index > 3)
        return;
    FStatusVomLauf[index] = text;
    StatusFeldZeigen(index);
}

// The run's text, unless exploring the keyboard or an explained mistake stands in for it.
void TForm1::StatusFeldZeigen(int index)
{
    QString text = FStatusVomLauf[index];
    if (ErkundenAktiv() && index == 2)
        text = QStringLiteral("Modus: Tastatur erkunden");
    else if (ErkundenAktiv() && index == 3)
        text = QStringLiteral("Esc Esc oder %1=Erkunden beenden")
                   .arg(MenuAktErkunden->shortcut().toString(QKeySequence::NativeText));
    else if (index == 3 && !FTrainer.FehlerSatz().isEmpty())
        text = FTrainer.FehlerSatz();
    if (StatusFeld[index]->text() == text)
        return;
    StatusFeld[index]->setText(text);
    StatuszeileEinrichten();
    // A screen reader reads the field's name; the name carries the text.
    StatusFeld[index]->setAccessibleName(text.isEmpty() ? QStringLiteral("Tastenhinweise") : text);
}

void TForm1::SetKategorieTitel(const QString &titel)
{
    FKategorietitel = titel.isEmpty() ? QStringLiteral("(KeinBereich)") : titel;
    TitelSetzen();
}

void TForm1::TitelSetzen()
{
    QString caption = FKategorietitel.isEmpty()
                          ? QString::fromUtf16(ProgrammTitel)
                          : QStringLiteral("%1 - %2").arg(FKategorietitel, QString::fromUtf16(ProgrammTitel));
    if (ErkundenAktiv())
        caption = QStringLiteral("Tastatur erkunden - ") + caption;
    setWindowTitle(caption);
}

void TForm1::SetDatenTitel(const QString &titel)
{
    const QString text = titel.isEmpty() ? QStringLiteral("(KeinTitel)") : titel;
    Lbl1Datentitel->setText(text);
    Lbl1Datentitel->setAccessibleName(text);
    TitelEinpassen();
    Lbl1Datentitel->move((centralWidget()->width() - Lbl1Datentitel->width()) / 2, Lbl1Datentitel->y());
}

QString TForm1::DatenTitel() const
{
    return Lbl1Datentitel->text();
}
