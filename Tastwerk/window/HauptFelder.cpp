// Layout, fonts and colours, and the titles.
#include "Haupt.h"

#include "KwFontMetrics.h"
#include "KwHintergrund.h"
#include "KwStil.h"
#include "MemoFeld.h"
#include "Statuszeile.h"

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

QColor TForm1::Schriftfarbe() const
{
    const TTrainingFont &font = FTrainer.Einstellungen().Font;
    if (font.IsSystemColor())
        return palette().color(QPalette::WindowText);
    return QColor(font.Red(), font.Green(), font.Blue());
}

TAnzeigeStil TForm1::Stil() const
{
    return {TrainingsQFont(), Schriftfarbe(), FHintergrund->HintergrundFarbe()};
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
    const QPalette pal = KwPalette(Schriftfarbe(), FHintergrund->HintergrundFarbe());
    // The space around the fields takes the background as well: a light frame would glare.
    centralWidget()->setPalette(pal);
    centralWidget()->setAutoFillBackground(true);
    for (QWidget *w :
         {static_cast<QWidget *>(Memo1), static_cast<QWidget *>(Memo2), static_cast<QWidget *>(statusBar())}) {
        w->setFont(f);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    FStatus->Faerben(f, pal);
    QFont titel = f;
    titel.setPointSize(f.pointSize() + 1);
    titel.setBold(true);
    titel.setUnderline(true);
    Lbl1Datentitel->setFont(titel);
    Lbl1Datentitel->setPalette(pal);
    Lbl1Datentitel->setAutoFillBackground(true);
    MenuesZuweisen(this, f, Schriftfarbe(), FHintergrund->HintergrundFarbe());
    SchalterEinrichten();
}

void TForm1::SchalterEinrichten()
{
    const QFont f = TrainingsQFont();
    const int statusHoehe = GetControlHeight(f, statusBar());
    FStatus->Einrichten();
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
    if (FTrainer.ErkundenAktiv())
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
