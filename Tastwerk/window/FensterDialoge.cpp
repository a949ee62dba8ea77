#include "FensterDialoge.h"

#include "FertigDlgC.h"
#include "KatDlgC.h"
#include "KwBackFontDlg.h"
#include "KwDialogBasis.h"

#include <QMessageBox>

TQtDialoge::TQtDialoge(QWidget *owner, std::function<TAnzeigeStil()> stil,
                       std::function<void(const QString &)> playSound, QString soundsOrdner)
    : FOwner(owner), FStil(std::move(stil)), FPlaySound(std::move(playSound)), FSoundsOrdner(std::move(soundsOrdner))
{
}

TModalResult TQtDialoge::FrageJaNein(const QString &text)
{
    const auto r = Meldung(FOwner, QMessageBox::Question, QStringLiteral("Bestätigen"), text,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, FStil());
    return r == QMessageBox::Yes ? mrYes : mrNo;
}

TModalResult TQtDialoge::FrageJaNeinAbbrechen(const QString &text)
{
    const auto r = Meldung(FOwner, QMessageBox::Question, QStringLiteral("Bestätigen"), text,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, FStil());
    return r == QMessageBox::Yes ? mrYes : r == QMessageBox::No ? mrNo : mrCancel;
}

void TQtDialoge::Information(const QString &text)
{
    Meldung(FOwner, QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
            QMessageBox::Ok, FStil());
}

TModalResult TQtDialoge::FertigDialog(const TFertigDlgAngaben &angaben)
{
    TFertigDlg dlg(FOwner, FStil());
    dlg.SoundS = angaben.SoundS;
    dlg.FertigS = angaben.FertigS;
    dlg.EndeS = angaben.EndeS;
    dlg.SoundsOrdner = FSoundsOrdner;
    dlg.PlaySound = FPlaySound;
    dlg.SetText(angaben.Text);
    const int r = dlg.exec();
    return r == QDialog::Accepted ? mrOk : r == TFertigDlg::Retry ? mrRetry : mrCancel;
}

int TQtDialoge::ListeWaehlen(const QString &caption, const QString &titelText, int index)
{
    TKatDlg dlg(FOwner, FStil());
    dlg.setWindowTitle(caption);
    dlg.SetTitel(titelText);
    dlg.SetItemIndex(index);
    return dlg.exec() == QDialog::Accepted ? dlg.ItemIndex() : -1;
}

bool TQtDialoge::Schrifteinstellungen(const TAnzeigeStil &aktuell, TTolkSRD *tolk, TAnzeigeStil &neu)
{
    TBackFontDlg dlg(FOwner, aktuell.Background, aktuell.Font, aktuell.FontColor, tolk);
    dlg.FrageJaNein = [this](const QString &text) { return FrageJaNein(text) == mrYes; };
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.GetNewFont(neu.Font, neu.FontColor);
    neu.Background = dlg.NewBackColor();
    return true;
}
