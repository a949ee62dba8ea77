#pragma once
// Modal list from which the learner picks a training area or a training file.
#include <QDialog>

#include "KwDialogBasis.h"

class QListWidget;
class QPushButton;

class TKatDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TKatDlg(QWidget *owner, const TAnzeigeStil &stil = {});

    // One title per line, as TitelTextString gives them.
    void SetTitel(const QString &titelText);
    void SetItemIndex(int index);
    int ItemIndex() const;

    QListWidget *ListBox1;
    QPushButton *Btn1Weiter;
    QPushButton *Btn2Abbrechen;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CaptionZuweisen();
    void SchriftartZuweisen();
    void SchalterEinrichten();

    TAnzeigeStil FStil;
};
