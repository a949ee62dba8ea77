// The speech menu's items and their enabling rule, and the key hints of the status line.
#include "Haupt.h"

#include "MemoFeld.h"

#include <QApplication>

void TForm1::MenuSpracheFunktionenClick(int Tag)
{
    FTrainer.SprachFunktion(Tag);
}

void TForm1::MenuSpracheAudioWiederholenClick()
{
    FTrainer.AudioWiederholen();
}

void TForm1::WiedergabeStoppen()
{
    MenuSpracheStoppen->trigger();
}

void TForm1::MenuSpracheClick()
{
    const bool sprechbar = FTrainer.Sprechbar(Memo2->isReadOnly());
    const bool vorlage = !Lauf().SprechenText().isEmpty(), geschrieben = !Lauf().GeschriebenText().isEmpty();
    MenuSpracheStoppen->setEnabled(sprechbar || FTrainer.PlayerSpielt());
    MenuSpracheTextSprechen->setEnabled(sprechbar && vorlage);
    MenuSpracheTextBuchstabieren->setEnabled(sprechbar && vorlage);
    MenuSpracheGeschriebenesSprechen->setEnabled(sprechbar && geschrieben);
    MenuSpracheGeschriebenesBuchstabieren->setEnabled(sprechbar && geschrieben);
    MenuSpracheAudioWiederholen->setEnabled(FTrainer.AudioWiederholbar());
}

void TForm1::Timer1StatusTimer()
{
    Timer1Status->stop();
    Timer1Status->setInterval(250);
    if (Lauf().ProgrammEndeS() || FTrainer.Geschlossen())
        return;
    if (QApplication::cursorFlashTime() != 1000)
        Lauf().NewCaret();
    const auto taste = [](QAction *a) { return a->shortcut().toString(QKeySequence::NativeText); };
    SetStatusFeld(3, FTrainer.Tastenhinweise({.Bereich = taste(MenuAktBereich),
                                              .Datei = taste(MenuAktDatei),
                                              .Neu = taste(MenuAktNeu),
                                              .Weiter = taste(MenuAktWeiter),
                                              .Zurueck = taste(MenuAktZurueck)}));
    Timer1Status->start();
}
