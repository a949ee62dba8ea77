#pragma once
// The learner's progress: every run in a table a screen reader reads cell by cell with its column
// header, and speed and error rate over the days in a chart whose description says the trend.
#include <QDate>
#include <QDialog>
#include <QVector>

#include "KwDialogBasis.h"
#include "StatistikTypen.h"

class QChartView;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class TLaufModell;

class TFortschrittDlg : public QDialog
{
    Q_OBJECT
public:
    // laeufe: one row per run, any order (shown newest first); tage: the sums per day the chart
    // and the trend are made of (runs are summed per day as well, so the runs may be given twice).
    TFortschrittDlg(QWidget *owner, const QVector<TLaufSumme> &laeufe, const QVector<TLaufSumme> &tage,
                    const TAnzeigeStil &stil = {}, const QDate &heute = QDate::currentDate());

    // The chart's lines: the speed in the text colour, the error rate dashed, in a second colour
    // with the same contrast on the background where there is one.
    static QColor TempoFarbe(const TAnzeigeStil &stil);
    static QColor FehlerFarbe(const TAnzeigeStil &stil);

    QTabWidget *Reiter;
    QTableView *Tabelle;
    QChartView *Diagramm;
    QLabel *LblTrend;
    QPushButton *BtnSchliessen;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DiagrammFuellen(const QVector<TLaufSumme> &tage);
    void SchriftartZuweisen();
    void SchalterEinrichten();
    void ReiterGewechselt(int index);

    TAnzeigeStil FStil;
    TLaufModell *FModell;
    QScrollArea *FRolle; // the chart's page
    QString FTrend;
    bool FPunkteS = true;     // few enough days to mark each one
    QList<QLabel *> FLegende; // swatch and text of each line
};
