// The trainer's rules for what its window shows: the speech commands, the status fields and the
// desktop launcher's mark.
#include "KwShell.h"
#include "TrainerC.h"

// Needs a connected window, because FLauf is read without a check. Stopping stays possible while
// input is locked or no voice is chosen, as long as the player is playing.
TSprachFreigaben TTrainer::SprachFreigaben(bool eingabeGesperrt) const
{
    const bool sprechbar = Sprechbar(eingabeGesperrt);
    const bool vorlage = !FLauf->SprechenText().isEmpty(), geschrieben = !FLauf->GeschriebenText().isEmpty();
    return {.Stoppen = sprechbar || PlayerSpielt(),
            .TextSprechen = sprechbar && vorlage,
            .TextBuchstabieren = sprechbar && vorlage,
            .GeschriebenesSprechen = sprechbar && geschrieben,
            .GeschriebenesBuchstabieren = sprechbar && geschrieben,
            .AudioWiederholen = AudioWiederholbar()};
}

QString TTrainer::StatusText(int index, const QString &vomLauf, const QString &erkundenTaste) const
{
    // Exploring comes before the error sentence: while it is active, field 3 shows how to leave
    // it, and the sentence appears there only afterwards. Other fields keep the run's text.
    if (ErkundenAktiv() && index == 2)
        return QStringLiteral("Modus: Tastatur erkunden");
    if (ErkundenAktiv() && index == 3)
        return QStringLiteral("Esc Esc oder %1=Erkunden beenden").arg(erkundenTaste);
    if (index == 3 && !FFehlerSatz.isEmpty())
        return FFehlerSatz;
    return vomLauf;
}

bool TTrainer::DesktopVerknuepfungDa() const
{
    return DesktopShortcutExists(FDienste.Shell, QStringLiteral("Tastwerk"));
}

void TTrainer::DesktopVerknuepfungUmschalten()
{
    if (DesktopVerknuepfungDa()) {
        DeleteDesktopShortcuts(FDienste.Shell, QStringLiteral("Tastwerk"));
        return;
    }
    // The link is created at the first of the possible places; with no place known the call
    // changes nothing.
    const QStringList links = DesktopShortcutFiles(FDienste.Shell, QStringLiteral("Tastwerk"));
    if (!links.isEmpty())
        CreateShellLink(links.first(), FDienste.Ordner.ProgrammDatei, {}, {}, QStringLiteral("Tastwerk"));
}
