/*
 * Carries out the trainer's and the window's dialog requests with real modal Qt dialogs. Each
 * method builds its dialog on the stack over the common owner, runs it to its end and turns the
 * outcome into the caller's terms. The look is asked for through FAngaben.Stil at each opening, so
 * a change of font or colours shows in the next dialog without this object being told.
 */
#include "FensterDialoge.h"

#include "FertigDlgC.h"
#include "FortschrittDlgC.h"
#include "KatDlgC.h"
#include "KwBackFontDlg.h"
#include "KwDialogBasis.h"
#include "OptionenDlgC.h"

#include <QMessageBox>

TQtDialoge::TQtDialoge(TAngaben angaben) : FAngaben(std::move(angaben)) {}

TModalResult TQtDialoge::FrageJaNein(const QString &text)
{
    const auto r = Meldung(FAngaben.Owner, QMessageBox::Question, QStringLiteral("Bestätigen"), text,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, FAngaben.Stil());
    return r == QMessageBox::Yes ? mrYes : mrNo;
}

TModalResult TQtDialoge::FrageJaNeinAbbrechen(const QString &text)
{
    const auto r = Meldung(FAngaben.Owner, QMessageBox::Question, QStringLiteral("Bestätigen"), text,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, FAngaben.Stil());
    // Whatever is neither Yes nor No counts as Cancel.
    return r == QMessageBox::Yes ? mrYes : r == QMessageBox::No ? mrNo : mrCancel;
}

void TQtDialoge::Information(const QString &text)
{
    Meldung(FAngaben.Owner, QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
            QMessageBox::Ok, FAngaben.Stil());
}

TModalResult TQtDialoge::FertigDialog(const TFertigDlgAngaben &angaben)
{
    TFertigDlg dlg(FAngaben.Owner, FAngaben.Stil());
    dlg.SoundS = angaben.SoundS;
    dlg.FertigS = angaben.FertigS;
    dlg.EndeS = angaben.EndeS;
    dlg.SoundsOrdner = FAngaben.SoundsOrdner;
    dlg.PlaySound = FAngaben.PlaySound;
    dlg.SetText(angaben.Text);
    const int r = dlg.exec();
    // Retry is a result code of the dialog's own beside Qt's Accepted; other results, such as a
    // rejected dialog, become mrCancel.
    return r == QDialog::Accepted ? mrOk : r == TFertigDlg::Retry ? mrRetry : mrCancel;
}

int TQtDialoge::ListeWaehlen(const QString &caption, const QString &titelText, int index)
{
    TKatDlg dlg(FAngaben.Owner, FAngaben.Stil());
    dlg.setWindowTitle(caption);
    dlg.SetTitel(titelText);
    dlg.SetItemIndex(index);
    // Without OK the result is -1, even if index had preselected an entry.
    return dlg.exec() == QDialog::Accepted ? dlg.ItemIndex() : -1;
}

bool TQtDialoge::Schrifteinstellungen(const TAnzeigeStil &aktuell, TTolkSRD *tolk, TAnzeigeStil &neu)
{
    TBackFontDlg dlg(FAngaben.Owner, aktuell.Background, aktuell.Font, aktuell.FontColor, tolk);
    // The dialog asks its own questions through this object, so they look like the others; it
    // wants a bool, hence the comparison with mrYes.
    dlg.FrageJaNein = [this](const QString &text) { return FrageJaNein(text) == mrYes; };
    dlg.Pieps = FAngaben.Pieps;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // neu is written after OK alone; a cancelled dialog leaves the caller's value untouched.
    dlg.GetNewFont(neu.Font, neu.FontColor);
    neu.Background = dlg.NewBackColor();
    return true;
}

bool TQtDialoge::Optionen(const TEinstellungen &aktuell, TEinstellungen &neu)
{
    TOptionenDlg dlg(FAngaben.Owner, FAngaben.AppTolk, FAngaben.SpeechPlatform, FAngaben.Stil());
    dlg.SetEinstellungen(aktuell);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // As with the font, neu changes only once the dialog was accepted.
    neu = dlg.GetEinstellungen();
    return true;
}

void TQtDialoge::Info(const QString &text)
{
    Meldung(FAngaben.Owner, QMessageBox::Information, QStringLiteral("Info"), text, QMessageBox::Ok, QMessageBox::Ok,
            FAngaben.Stil());
}

void TQtDialoge::Fortschritt(const QVector<TLaufSumme> &laeufe, const QVector<TLaufSumme> &tage)
{
    TFortschrittDlg dlg(FAngaben.Owner, laeufe, tage, FAngaben.Stil());
    dlg.exec();
}
