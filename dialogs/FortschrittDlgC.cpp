#include "FortschrittDlgC.h"

#include "KennzahlenC.h"

#include <QAbstractTableModel>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "KwStil.h"
#include "TrendText.h"

// The runs as table rows, newest first; a plain model, as ten years of practice are thousands of rows.
class TLaufModell : public QAbstractTableModel
{
public:
    enum Spalte { Datum, Bereich, Datei, Zeilen, Tempo, Fehler, Verwechslungen, Spalten };

    TLaufModell(QVector<TLaufSumme> laeufe, QObject *parent) : QAbstractTableModel(parent), FLaeufe(std::move(laeufe))
    {
        std::stable_sort(FLaeufe.begin(), FLaeufe.end(),
                         [](const TLaufSumme &a, const TLaufSumme &b) { return a.Beginn > b.Beginn; });
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(FLaeufe.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : Spalten; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const char *const titel[Spalten] = {"Datum",
                                                   "Bereich",
                                                   "Datei",
                                                   "Zeilen",
                                                   "Anschläge pro Minute",
                                                   "Fehler auf 100",
                                                   "Häufigste Verwechslungen"};
        return section >= 0 && section < Spalten ? QString::fromUtf8(titel[section]) : QVariant();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= FLaeufe.size())
            return {};
        const TLaufSumme &l = FLaeufe.at(index.row());
        const bool zahlS = index.column() == Zeilen || index.column() == Tempo || index.column() == Fehler;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter | (zahlS ? Qt::AlignRight : Qt::AlignLeft));
        if (role != Qt::DisplayRole)
            return {};
        static const QLocale deutsch(QLocale::German, QLocale::Germany);
        switch (index.column()) {
        case Datum:
            return deutsch.toString(l.Beginn, QStringLiteral("dd.MM.yyyy HH:mm"));
        case Bereich:
            return l.Bereich;
        case Datei:
            return l.Datei;
        case Zeilen:
            return deutsch.toString(l.Zeilen);
        case Tempo:
            // Imported logs know right and wrong lines, not how long they took.
            return l.TippSekunden > 0 ? TempoZahl(l.AnschlaegeProMinute()) : QStringLiteral("nicht gemessen");
        case Fehler:
            return l.Anschlaege > 0 ? FehlerZahl(l.FehlerProHundert()) : QStringLiteral("nicht gemessen");
        case Verwechslungen: {
            QStringList teile;
            for (const TVerwechslung &v : l.Verwechslungen.mid(0, 3))
                teile << QStringLiteral("%1 (%2)").arg(VerwechslungText(v, nullptr)).arg(v.Anzahl);
            return teile.isEmpty() ? QStringLiteral("keine") : teile.join(QStringLiteral(", "));
        }
        }
        return {};
    }

private:
    QVector<TLaufSumme> FLaeufe;
};

namespace {

// Midday, so a day's point sits in the middle of its day whatever the time zone does.
qreal Zeitpunkt(const QDate &tag)
{
    return qreal(QDateTime(tag, QTime(12, 0)).toMSecsSinceEpoch());
}

// Years of days are more points than the chart has pixels, and drawing them takes seconds: then
// weeks or months are summed instead. Each point sits in the middle of its span.
struct TRaster
{
    QVector<TTagesWert> Werte;
    QString Name;
    int Mitte = 0; // days from a span's first day to its point
};

TRaster Rastern(const QVector<TTagesWert> &tage)
{
    constexpr int hoechstens = 250;
    if (tage.size() <= hoechstens)
        return {tage, QStringLiteral("Übungstag"), 0};
    const auto sammeln = [&tage](auto beginn) {
        QVector<TTagesWert> r;
        for (const TTagesWert &t : tage) {
            const QDate b = beginn(t.Tag);
            if (r.isEmpty() || r.last().Tag != b)
                r.append(TTagesWert{b});
            r.last().Anschlaege += t.Anschlaege;
            r.last().FalscheAnschlaege += t.FalscheAnschlaege;
            r.last().TippSekunden += t.TippSekunden;
        }
        return r;
    };
    QVector<TTagesWert> wochen = sammeln([](const QDate &d) { return d.addDays(1 - d.dayOfWeek()); });
    if (wochen.size() <= hoechstens)
        return {wochen, QStringLiteral("Woche"), 3};
    return {sammeln([](const QDate &d) { return QDate(d.year(), d.month(), 1); }), QStringLiteral("Monat"), 14};
}

int Strichbreite(const QFont &font)
{
    return std::max(2, QFontMetrics(font).height() / 10);
}

QPen Linie(const QColor &farbe, const QFont &font, Qt::PenStyle art)
{
    QPen pen(farbe, Strichbreite(font), art);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// A short piece of the line, for the legend beside the chart.
QPixmap Muster(const QPen &pen, const QColor &hintergrund, const QFont &font)
{
    const int h = QFontMetrics(font).height();
    QPixmap bild(3 * h, h);
    bild.fill(hintergrund);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(pen);
    p.drawLine(0, h / 2, 3 * h, h / 2);
    return bild;
}

void AchseFaerben(QAbstractAxis *achse, const TAnzeigeStil &stil)
{
    achse->setLabelsFont(stil.Font);
    achse->setLabelsColor(stil.FontColor);
    achse->setLinePen(QPen(stil.FontColor, Strichbreite(stil.Font)));
    // Grid lines dimmed: they must not look like a line of figures.
    achse->setGridLinePen(QPen(GedimmteFarbe(stil.FontColor, stil.Background), 1, Qt::DotLine));
    achse->setShadesVisible(false);
    achse->setTitleText(QString());
}

} // namespace

QColor TFortschrittDlg::TempoFarbe(const TAnzeigeStil &stil)
{
    return stil.FontColor;
}

QColor TFortschrittDlg::FehlerFarbe(const TAnzeigeStil &stil)
{
    // Strong colours only; the one farthest from the text colour that keeps the pair's contrast
    // (up to 4.5:1) on the background. Where none does, the text colour: the dashes tell it apart.
    static const QColor kandidaten[] = {{255, 255, 255}, {0, 0, 0},     {255, 255, 0}, {0, 255, 255},
                                        {255, 0, 255},   {255, 140, 0}, {0, 0, 255},   {200, 0, 0},
                                        {0, 110, 0},     {128, 0, 128}, {0, 0, 128}};
    const double noetig = std::min(4.5, Kontrast(stil.FontColor, stil.Background));
    const auto abstand = [](const QColor &a, const QColor &b) {
        const int r = a.red() - b.red(), g = a.green() - b.green(), bl = a.blue() - b.blue();
        return std::sqrt(double(r * r + g * g + bl * bl));
    };
    QColor beste = stil.FontColor;
    double weiteste = 150; // closer than this, the eye takes it for the same colour
    for (const QColor &k : kandidaten) {
        if (Kontrast(k, stil.Background) < noetig)
            continue;
        const double d = abstand(k, stil.FontColor);
        if (d > weiteste) {
            weiteste = d;
            beste = k;
        }
    }
    return beste;
}

TFortschrittDlg::TFortschrittDlg(QWidget *owner, const QVector<TLaufSumme> &laeufe, const QVector<TLaufSumme> &tage,
                                 const TAnzeigeStil &stil, const QDate &heute)
    : QDialog(owner), FStil(stil), FTrend(TrendText(tage, heute))
{
    setWindowTitle(QStringLiteral("Fortschritt"));

    FModell = new TLaufModell(laeufe, this);
    Tabelle = new QTableView;
    Tabelle->setObjectName(QStringLiteral("Tabelle"));
    Tabelle->setModel(FModell);
    Tabelle->setAccessibleName(laeufe.isEmpty() ? QStringLiteral("Übungen: ") + FTrend : QStringLiteral("Übungen"));
    Tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tabelle->setSelectionBehavior(QAbstractItemView::SelectItems);
    Tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table; the arrows go from cell to cell.
    Tabelle->setTabKeyNavigation(false);
    Tabelle->setWordWrap(false);
    Tabelle->verticalHeader()->hide();
    Tabelle->horizontalHeader()->setHighlightSections(false);
    Tabelle->horizontalHeader()->setStretchLastSection(true);
    if (FModell->rowCount() > 0)
        Tabelle->setCurrentIndex(FModell->index(0, 0));

    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide(); // the legend below the chart wraps and scales like every text
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::German, QLocale::Germany));
    Diagramm = new QChartView(chart);
    Diagramm->setObjectName(QStringLiteral("Diagramm"));
    Diagramm->setRenderHint(QPainter::Antialiasing);
    Diagramm->setFocusPolicy(Qt::StrongFocus); // a screen reader reaches it and reads the trend
    Diagramm->setAccessibleDescription(FTrend);
    Diagramm->installEventFilter(this);

    LblTrend = new QLabel(FTrend);
    LblTrend->setWordWrap(true);
    LblTrend->setTextInteractionFlags(Qt::NoTextInteraction);

    auto *seite = new QWidget;
    auto *spalte = new QVBoxLayout(seite);
    spalte->addWidget(LblTrend);
    spalte->addWidget(Diagramm, 1);
    const QString legende[] = {QStringLiteral("Anschläge pro Minute, durchgezogene Linie, Skala links"),
                               QStringLiteral("Fehler auf 100 Anschläge, gestrichelte Linie, Skala rechts")};
    for (const QString &text : legende) {
        auto *zeile = new QHBoxLayout;
        auto *muster = new QLabel;
        auto *beschriftung = new QLabel(text);
        beschriftung->setWordWrap(true);
        zeile->addWidget(muster, 0, Qt::AlignTop);
        zeile->addWidget(beschriftung, 1);
        spalte->addLayout(zeile);
        FLegende << muster << beschriftung;
    }
    auto *rolle = FRolle = new QScrollArea;
    rolle->setObjectName(QStringLiteral("DiagrammRolle"));
    rolle->setWidgetResizable(true);
    rolle->setFrameShape(QFrame::NoFrame);
    rolle->setFocusPolicy(Qt::NoFocus);
    rolle->setWidget(seite);

    Reiter = new QTabWidget;
    Reiter->setAccessibleName(QStringLiteral("Tabelle und Diagramm")); // focusable: a screen reader names it
    Reiter->addTab(Tabelle, QStringLiteral("&Tabelle"));
    Reiter->addTab(rolle, QStringLiteral("&Diagramm"));
    connect(Reiter, &QTabWidget::currentChanged, this, &TFortschrittDlg::ReiterGewechselt);

    BtnSchliessen = new QPushButton(QStringLiteral("S&chließen"));
    BtnSchliessen->setAccessibleName(QStringLiteral("Schließen"));
    BtnSchliessen->setAutoDefault(false); // Enter in the table closes nothing
    connect(BtnSchliessen, &QPushButton::clicked, this, &QDialog::reject);

    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(Reiter, 1);
    haupt->addWidget(BtnSchliessen, 0, Qt::AlignHCenter);
    setTabOrder(Tabelle, Reiter->tabBar());
    setTabOrder(Reiter->tabBar(), Diagramm);
    setTabOrder(Diagramm, BtnSchliessen);

    DiagrammFuellen(tage);
}

void TFortschrittDlg::DiagrammFuellen(const QVector<TLaufSumme> &tage)
{
    QChart *chart = Diagramm->chart();
    auto *tempo = new QLineSeries;
    auto *fehler = new QLineSeries;
    tempo->setName(QStringLiteral("Anschläge pro Minute"));
    fehler->setName(QStringLiteral("Fehler auf 100 Anschläge"));
    const QVector<TTagesWert> tageswerte = TagesWerte(tage);
    const TRaster raster = Rastern(tageswerte);
    Diagramm->setAccessibleName(QStringLiteral("Diagramm: Tempo und Fehlerrate pro ") + raster.Name);
    // Handed over whole: point by point, every append redraws the chart.
    QList<QPointF> tempoPunkte, fehlerPunkte;
    double tempoMax = 0, fehlerMax = 0;
    for (const TTagesWert &t : raster.Werte) {
        const qreal x = Zeitpunkt(t.Tag.addDays(raster.Mitte));
        if (t.HatTempoS()) {
            tempoPunkte.append({x, t.AnschlaegeProMinute()});
            tempoMax = std::max(tempoMax, t.AnschlaegeProMinute());
        }
        if (t.HatFehlerS()) {
            fehlerPunkte.append({x, t.FehlerProHundert()});
            fehlerMax = std::max(fehlerMax, t.FehlerProHundert());
        }
    }
    tempo->replace(tempoPunkte);
    fehler->replace(fehlerPunkte);
    FPunkteS = raster.Werte.size() <= 60;
    chart->addSeries(tempo);
    chart->addSeries(fehler);

    auto *x = new QDateTimeAxis;
    QDate erster = tageswerte.isEmpty() ? QDate::currentDate() : tageswerte.first().Tag;
    QDate letzter = tageswerte.isEmpty() ? erster : tageswerte.last().Tag;
    x->setFormat(erster.daysTo(letzter) > 300 ? QStringLiteral("M.yyyy") : QStringLiteral("d.M."));
    // One day alone would be a range of nothing.
    erster = erster.addDays(-1);
    letzter = letzter.addDays(1);
    x->setRange(QDateTime(erster, QTime(0, 0)), QDateTime(letzter, QTime(23, 59)));
    auto *links = new QValueAxis;
    links->setRange(0, std::max(10.0, tempoMax * 1.1));
    links->setLabelFormat(QStringLiteral("%.0f"));
    links->applyNiceNumbers();
    auto *rechts = new QValueAxis;
    rechts->setRange(0, std::max(1.0, fehlerMax * 1.1));
    rechts->setLabelFormat(QStringLiteral("%.1f"));
    rechts->applyNiceNumbers();
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(links, Qt::AlignLeft);
    chart->addAxis(rechts, Qt::AlignRight);
    tempo->attachAxis(x);
    tempo->attachAxis(links);
    fehler->attachAxis(x);
    fehler->attachAxis(rechts);
}

void TFortschrittDlg::showEvent(QShowEvent *event)
{
    SchriftartZuweisen();
    QDialog::showEvent(event);
    Tabelle->setFocus();
}

void TFortschrittDlg::SchriftartZuweisen()
{
    StilZuweisen(this, FStil);
    // Controls the common rule does not name: the tab captions and the page around the chart.
    Reiter->tabBar()->setFont(FStil.Font);
    for (QLabel *l : std::as_const(FLegende))
        l->setFont(FStil.Font);

    // Colours last: adding series and axes applies the chart theme.
    QChart *chart = Diagramm->chart();
    chart->setBackgroundBrush(FStil.Background);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setBackgroundRoundness(0);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setDropShadowEnabled(false);
    Diagramm->setBackgroundBrush(FStil.Background);
    for (QAbstractAxis *a : chart->axes())
        AchseFaerben(a, FStil);
    const QPen stiftTempo = Linie(TempoFarbe(FStil), FStil.Font, Qt::SolidLine);
    const QPen stiftFehler = Linie(FehlerFarbe(FStil), FStil.Font, Qt::DashLine);
    const QList<QAbstractSeries *> reihen = chart->series();
    const qreal punkt = std::max(6, 2 * Strichbreite(FStil.Font) + 4);
    for (int i = 0; i < reihen.size(); ++i) {
        auto *reihe = static_cast<QLineSeries *>(reihen.at(i));
        const QPen &stift = i == 0 ? stiftTempo : stiftFehler;
        reihe->setPen(stift);
        reihe->setColor(stift.color());
        // A single day shows as a point; over years the points would only blur the line.
        reihe->setPointsVisible(FPunkteS);
        reihe->setMarkerSize(punkt);
    }
    FLegende.at(0)->setPixmap(Muster(stiftTempo, FStil.Background, FStil.Font));
    FLegende.at(2)->setPixmap(Muster(stiftFehler, FStil.Background, FStil.Font));
    SchalterEinrichten();
}

void TFortschrittDlg::SchalterEinrichten()
{
    const QFontMetrics fm(FStil.Font);
    BtnSchliessen->setFont(FStil.Font);
    SchalterGroessen({BtnSchliessen});
    Tabelle->verticalHeader()->setDefaultSectionSize(fm.height() + 8);
    Tabelle->horizontalHeader()->setMinimumHeight(fm.height() + 8);
    // The newest rows are enough to size the columns; years of rows would be measured one by one.
    Tabelle->horizontalHeader()->setResizeContentsPrecision(50);
    Tabelle->resizeColumnsToContents();
    // Enough for the axis labels and a readable course; smaller than that the page scrolls.
    Diagramm->setMinimumSize(fm.horizontalAdvance(QStringLiteral("00.00. ")) * 6, fm.height() * 8);

    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    QSize groesse = main ? QSize(Prozent(main->width(), 95), Prozent(main->height(), 90)) : QSize(900, 700);
    const QSize raum = Bildschirmraum(this);
    if (!raum.isEmpty())
        groesse = groesse.boundedTo(raum);
    resize(groesse);
    FensterEinrichten(this, main);
}

void TFortschrittDlg::ReiterGewechselt(int index)
{
    // Switched by shortcut from inside a page: the focus goes with it, so the reader says where it is.
    if (Reiter->tabBar()->hasFocus())
        return;
    if (index == 0)
        Tabelle->setFocus();
    else
        Diagramm->setFocus();
}

bool TFortschrittDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The chart takes the focus but has nothing to move: its keys scroll the page around it, so at
    // large sizes the keyboard reaches the legend below as well.
    if (watched == Diagramm && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        QScrollBar *senkrecht = FRolle->verticalScrollBar(), *waagrecht = FRolle->horizontalScrollBar();
        const std::pair<QScrollBar *, QAbstractSlider::SliderAction> aktion =
            [&]() -> std::pair<QScrollBar *, QAbstractSlider::SliderAction> {
            switch (k->key()) {
            case Qt::Key_Up:
                return {senkrecht, QAbstractSlider::SliderSingleStepSub};
            case Qt::Key_Down:
                return {senkrecht, QAbstractSlider::SliderSingleStepAdd};
            case Qt::Key_PageUp:
                return {senkrecht, QAbstractSlider::SliderPageStepSub};
            case Qt::Key_PageDown:
                return {senkrecht, QAbstractSlider::SliderPageStepAdd};
            case Qt::Key_Home:
                return {senkrecht, QAbstractSlider::SliderToMinimum};
            case Qt::Key_End:
                return {senkrecht, QAbstractSlider::SliderToMaximum};
            case Qt::Key_Left:
                return {waagrecht, QAbstractSlider::SliderSingleStepSub};
            case Qt::Key_Right:
                return {waagrecht, QAbstractSlider::SliderSingleStepAdd};
            default:
                return {nullptr, QAbstractSlider::SliderNoAction};
            }
        }();
        if (aktion.first && k->modifiers() == Qt::NoModifier) {
            aktion.first->triggerAction(aktion.second);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
