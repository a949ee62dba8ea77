/*
 * Keeps four labels laid over the status bar and fills them with what the trainer makes of the
 * run's texts. SetFeld stores the run's text and calls Zeigen, which asks the trainer what to show
 * and lays the fields out again only when that differs from the label. A timer feeds the key hints
 * through the same path; Anhalten and Fortsetzen stop and start it.
 */
#include "Statuszeile.h"

#include "KwDialogBasis.h"
#include "KwFontMetrics.h"
#include "MemoFeld.h"
#include "TrainerC.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

TStatuszeile::TStatuszeile(TAngaben angaben) : F(std::move(angaben))
{
    F.Leiste.setSizeGripEnabled(false);
    static const char16_t *namen[] = {u"Zeile", u"Fehler", u"Modus", u"Tastenhinweise"};
    for (int i = 0; i < 4; ++i) {
        StatusFeld[i] = new QLabel(&F.Leiste);
        StatusFeld[i]->setAlignment(Qt::AlignCenter);
        StatusFeld[i]->setWordWrap(true);
        StatusFeld[i]->setAccessibleName(QString::fromUtf16(namen[i]));
        // Placed by Einrichten, not by the status bar's own layout.
        StatusFeld[i]->show();
    }
    // One-shot and not started here: Fortsetzen sets it going, and after that each tick has to
    // start the next one.
    Timer1Status = new TFeldTimer(250, &F.Leiste);
    connect(Timer1Status, &QTimer::timeout, this, &TStatuszeile::Timer1StatusTimer);
}

void TStatuszeile::Faerben(const QFont &font, const QPalette &palette)
{
    for (QLabel *l : StatusFeld) {
        l->setFont(font);
        l->setPalette(palette);
    }
}

void TStatuszeile::Einrichten()
{
    const int zeile = GetControlHeight(F.Schrift(), &F.Leiste);
    const int w = F.Leiste.window()->width();
    const int f0 = Prozent(w, 15), f1 = Prozent(w, 14), f2 = Prozent(w, 22);
    // The last field takes the remainder, so rounding leaves no gap: shares of 150, 140 and 220 in
    // a width of 1000 leave it 490.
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
        F.Leiste.setFixedHeight(zeile);
        return;
    }
    // A large font cuts the texts in their shares of the line: the key hints get a line of
    // their own below, the other three share the first one, and every field wraps at need.
    const int rest = f0 + f1 + f2;
    // Stretches the three shares to the full width. With 150, 140 and 220 of 1000, rest is 510 and
    // the fields get 294, 274 and 432, the last one absorbing the rounding.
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
    F.Leiste.setFixedHeight(hoehe1 + hoehe2);
}

void TStatuszeile::SetFeld(int index, const QString &text)
{
    if (index < 0 || index > 3)
        return;
    FVomLauf[index] = text;
    Zeigen(index);
}

void TStatuszeile::Zeigen(int index)
{
    const QString text = F.Trainer.StatusText(index, FVomLauf[index], F.ErkundenTaste());
    // The timer comes through here several times a second; without this exit each tick would
    // repeat the layout and set the accessible name again.
    if (StatusFeld[index]->text() == text)
        return;
    StatusFeld[index]->setText(text);
    Einrichten();
    // A screen reader reads the field's name; the name carries the text.
    StatusFeld[index]->setAccessibleName(text.isEmpty() ? QStringLiteral("Tastenhinweise") : text);
}

void TStatuszeile::Timer1StatusTimer()
{
    Timer1Status->stop();
    Timer1Status->setInterval(250);
    // Returning before start() ends the chain of ticks once the program is ending or the trainer
    // is closed.
    if (F.Trainer.Lauf().ProgrammEndeS() || F.Trainer.Geschlossen())
        return;
    if (QApplication::cursorFlashTime() != 1000)
        F.Trainer.Lauf().NewCaret();
    SetFeld(3, F.Trainer.Tastenhinweise(F.Kurztasten()));
    Timer1Status->start();
}

void TStatuszeile::Anhalten()
{
    Timer1Status->stop();
}

void TStatuszeile::Fortsetzen()
{
    Timer1Status->start();
}
