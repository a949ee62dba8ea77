// The progress window as a screen reader and a keyboard meet it, and its chart in the learner's colours.
#include "FortschrittDlgC.h"

#include <QAccessible>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHash>
#include <QLabel>
#include <QLineSeries>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

#include "KwStil.h"
#include "TrendText.h"

namespace {

// A fixed day in place of the real date, so that spans such as the last 14 days give the same
// result whenever the tests run.
const QDate Heute(2026, 12, 16);

// Rates are not stored but follow from the totals: 950 strokes in 600 seconds are 950 * 60 / 600 =
// 95 a minute. Zero seconds stand for a run whose time was not measured.
TLaufSumme Lauf(const QDateTime &beginn, const QString &datei, int zeilen, qint64 anschlaege, qint64 falsche,
                double sekunden, QVector<TVerwechslung> verwechslungen = {})
{
    TLaufSumme l;
    l.Beginn = beginn;
    l.Bereich = QStringLiteral("Grundkurs");
    l.Datei = datei;
    l.Zeilen = zeilen;
    l.Anschlaege = anschlaege;
    l.FalscheAnschlaege = falsche;
    l.TippSekunden = sekunden;
    l.Verwechslungen = std::move(verwechslungen);
    return l;
}

// Three runs out of order: one with four confusions, one with none, one read from an old log (no times).
QVector<TLaufSumme> Laeufe()
{
    // A confusion holds the expected character, the typed one and the count. An empty second text
    // means the character was left out, an empty first one that a character was typed in excess.
    return {
        Lauf(QDateTime(QDate(2026, 12, 3), QTime(18, 0)), QStringLiteral("Lektion 2"), 8, 620, 31, 600),
        Lauf(QDateTime(QDate(2026, 12, 16), QTime(9, 15)), QStringLiteral("Lektion 1: Die Grundstellung"), 12, 950, 19,
             600,
             {{QStringLiteral("r"), QStringLiteral("e"), 5},
              {QStringLiteral(" "), QString(), 2},
              {QString(), QStringLiteral("x"), 1},
              {QStringLiteral("E"), QStringLiteral("e"), 1}}),
        Lauf(QDateTime(QDate(2026, 12, 1), QTime(10, 0)), QStringLiteral("Lektion 1: Die Grundstellung"), 1234, 400, 40,
             0),
    };
}

QFont Schrift(int punkte)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(punkte);
    return f;
}

class FortschrittDlg : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QApplication::setStyle(KwStil());
        Besitzer.setGeometry(40, 40, 1200, 900);
        Besitzer.show();
    }

    // Replaces the dialog of an earlier call, so an older reference must not be used again. The
    // new dialog is built before the old one is destroyed; loops therefore reset Dlg themselves.
    // Waiting for the active window matters because the tests check focus and send keys. ASSERT
    // would need a void function, so a failed wait is only reported and the test goes on.
    TFortschrittDlg &Oeffnen(const QVector<TLaufSumme> &laeufe, const TAnzeigeStil &stil)
    {
        Dlg = std::make_unique<TFortschrittDlg>(&Besitzer, laeufe, laeufe, stil, Heute);
        Dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Dlg.get()));
        return *Dlg;
    }

    // Declared before Dlg and so destroyed after it: the dialog goes while the window it was given
    // still exists.
    QMainWindow Besitzer;
    std::unique_ptr<TFortschrittDlg> Dlg;
};

TEST_F(FortschrittDlg, EveryCellIsReadWithItsColumnHeader)
{
    TFortschrittDlg &dlg = Oeffnen(Laeufe(), {Schrift(12), Qt::black, Qt::white});
    QAccessibleInterface *tabelle = QAccessible::queryAccessibleInterface(dlg.Tabelle);
    ASSERT_NE(tabelle, nullptr);
    EXPECT_EQ(tabelle->role(), QAccessible::Table);
    EXPECT_EQ(tabelle->text(QAccessible::Name), QStringLiteral("Übungen"));
    QAccessibleTableInterface *t = tabelle->tableInterface();
    ASSERT_NE(t, nullptr);
    // Newest first; German numbers; what an old log does not know is said, not left blank.
    const QStringList kopf = {QStringLiteral("Datum"),
                              QStringLiteral("Bereich"),
                              QStringLiteral("Datei"),
                              QStringLiteral("Zeilen"),
                              QStringLiteral("Anschläge pro Minute"),
                              QStringLiteral("Fehler auf 100"),
                              QStringLiteral("Häufigste Verwechslungen")};
    // The expected cells follow from the totals in Laeufe: 620 strokes in 600 seconds give 62 a
    // minute, and 31 wrong ones in 620 give 5,0 on 100. The first run has four confusions but its
    // cell names three; the single e for E is left out. 1234 lines check the German thousands
    // separator.
    const QList<QStringList> zeilen = {
        {"16.12.2026 09:15", "Grundkurs", "Lektion 1: Die Grundstellung", "12", "95", "2,0",
         "e statt r (5), Leerzeichen fehlt (2), x zu viel (1)"},
        {"03.12.2026 18:00", "Grundkurs", "Lektion 2", "8", "62", "5,0", "keine"},
        {"01.12.2026 10:00", "Grundkurs", "Lektion 1: Die Grundstellung", "1.234", "nicht gemessen", "10,0", "keine"},
    };
    // Stops here on a wrong size, so that the loops below ask only for cells that exist.
    ASSERT_EQ(t->rowCount(), zeilen.size());
    ASSERT_EQ(t->columnCount(), kopf.size());
    for (int r = 0; r < zeilen.size(); ++r)
        for (int c = 0; c < kopf.size(); ++c) {
            // Adds the row and column to each failure message, as the checks below are the same
            // for all cells.
            SCOPED_TRACE(testing::Message() << "Zeile " << r << ", Spalte " << c);
            QAccessibleInterface *zelle = t->cellAt(r, c);
            ASSERT_NE(zelle, nullptr);
            // Compared as std::string because GoogleTest prints that as readable text, which it
            // does not do for a QString.
            EXPECT_EQ(zelle->text(QAccessible::Name).toStdString(), zeilen.at(r).at(c).toStdString());
            QAccessibleTableCellInterface *ci = zelle->tableCellInterface();
            ASSERT_NE(ci, nullptr);
            // Qt makes a new header cell on each call and keeps no reference to it: the caller
            // owns it, and interfaces are freed through Qt's registry.
            const QList<QAccessibleInterface *> koepfe = ci->columnHeaderCells();
            // A guard rather than a loop at the end, because a failing ASSERT returns from the
            // test at once and the headers must be freed then too.
            const auto freigeben = qScopeGuard([&] {
                for (QAccessibleInterface *k : koepfe)
                    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(k));
            });
            ASSERT_EQ(koepfe.size(), 1);
            EXPECT_EQ(koepfe.first()->text(QAccessible::Name).toStdString(), kopf.at(c).toStdString());
        }
}

TEST_F(FortschrittDlg, TheChartIsDescribedByTheTrend)
{
    TFortschrittDlg &dlg = Oeffnen(Laeufe(), {Schrift(12), Qt::black, Qt::white});
    // The expected text comes from the same function the dialog may use, so the check of its
    // beginning pins real figures first. 62 is the run of 3 December, 13 days before Heute, and 95
    // that of Heute itself. The run of 1 December lies 15 days back and has no measured time.
    const QString trend = TrendText(Laeufe(), Heute);
    ASSERT_TRUE(trend.startsWith(QStringLiteral("Tempo in den letzten 14 Tagen von 62 auf 95"))) << trend.toStdString();
    QAccessibleInterface *diagramm = QAccessible::queryAccessibleInterface(dlg.Diagramm);
    ASSERT_NE(diagramm, nullptr);
    EXPECT_EQ(diagramm->text(QAccessible::Name), QStringLiteral("Diagramm: Tempo und Fehlerrate pro Übungstag"));
    EXPECT_EQ(diagramm->text(QAccessible::Description), trend);
    EXPECT_EQ(dlg.LblTrend->text(), trend);
    // One point per day with a measured time; the imported day has errors only.
    const QList<QAbstractSeries *> reihen = dlg.Diagramm->chart()->series();
    // The order of the series counts: tempo is the first, errors the second. The casts below are
    // unchecked and rely on both being line series.
    ASSERT_EQ(reihen.size(), 2);
    EXPECT_EQ(static_cast<QLineSeries *>(reihen.at(0))->count(), 2);
    EXPECT_EQ(static_cast<QLineSeries *>(reihen.at(1))->count(), 3);
}

TEST_F(FortschrittDlg, NothingStoredYetIsSaidInTheTable)
{
    // With no rows there is no cell to read out, so the message has to be in the accessible name
    // of the table, which still takes the focus.
    TFortschrittDlg &dlg = Oeffnen({}, {Schrift(12), Qt::black, Qt::white});
    EXPECT_EQ(dlg.Tabelle->accessibleName(), QStringLiteral("Übungen: Noch keine Übungen gespeichert."));
    EXPECT_EQ(dlg.Diagramm->accessibleDescription(), QStringLiteral("Noch keine Übungen gespeichert."));
    EXPECT_EQ(QApplication::focusWidget(), dlg.Tabelle);
}

TEST_F(FortschrittDlg, KeyboardOnly)
{
    TFortschrittDlg &dlg = Oeffnen(Laeufe(), {Schrift(12), Qt::black, Qt::white});
    ASSERT_EQ(QApplication::focusWidget(), dlg.Tabelle);
    EXPECT_EQ(dlg.Tabelle->currentIndex().row(), 0);
    EXPECT_EQ(dlg.Tabelle->currentIndex().column(), 0);
    // The arrows move from cell to cell, Tab leaves the table.
    QTest::keyClick(dlg.Tabelle, Qt::Key_Right);
    EXPECT_EQ(dlg.Tabelle->currentIndex().column(), 1);
    QTest::keyClick(dlg.Tabelle, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg.Reiter->tabBar());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg.BtnSchliessen);
    // The Tab steps above ended on the close button; the page switches below are to start from the
    // table.
    dlg.Tabelle->setFocus();

    // Ctrl+Tab and the tabs' letters switch pages; the focus goes with the page.
    const struct
    {
        // The rows depend on each other: each starts on the page the one before left, 0 to 1, 0, 1
        // and back to 0. The last must end on the table's page, because the Enter check after the
        // loop needs the table visible.
        Qt::Key Taste;
        Qt::KeyboardModifiers Mod;
        int Seite;
    } wechsel[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                   {Qt::Key_Tab, Qt::ControlModifier, 0},
                   {Qt::Key_D, Qt::AltModifier, 1},
                   {Qt::Key_T, Qt::AltModifier, 0}};
    for (const auto &w : wechsel) {
        QTest::keyClick(QApplication::focusWidget(), w.Taste, w.Mod);
        EXPECT_EQ(dlg.Reiter->currentIndex(), w.Seite);
        // The cast gives both branches of the conditional a common pointer type.
        EXPECT_EQ(QApplication::focusWidget(), w.Seite == 0 ? static_cast<QWidget *>(dlg.Tabelle) : dlg.Diagramm);
    }

    // Enter in the table closes nothing; Escape does, from the chart as well.
    QTest::keyClick(dlg.Tabelle, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(dlg.Tabelle, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), dlg.Diagramm);
    QTest::keyClick(dlg.Diagramm, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(FortschrittDlg, AltCClosesThroughTheButton)
{
    TFortschrittDlg &dlg = Oeffnen(Laeufe(), {Schrift(12), Qt::black, Qt::white});
    // The dialog is still open right after the key, so the check waits up to 5 seconds and lets
    // events run meanwhile, which the delayed click needs.
    QTest::keyClick(dlg.Tabelle, Qt::Key_C, Qt::AltModifier);
    // A button's letter presses it visibly first.
    EXPECT_TRUE(QTest::qWaitFor([&dlg] { return !dlg.isVisible(); }, 5000));
}

TEST_F(FortschrittDlg, AtLargeSizesTheChartsKeysScrollItsPage)
{
    // A smaller owner window and 35 point type are meant to make the chart's page taller than its
    // view. The check of the scroll bar's maximum confirms this, since otherwise the scrolling
    // checks would say nothing.
    Besitzer.setGeometry(40, 40, 800, 600);
    TFortschrittDlg &dlg = Oeffnen(Laeufe(), {Schrift(35), Qt::black, Qt::white});
    QTest::keyClick(dlg.Tabelle, Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), dlg.Diagramm);
    // Found by object name, so this text must match the name the dialog gives its scroll area.
    QScrollBar *leiste = dlg.findChild<QScrollArea *>(QStringLiteral("DiagrammRolle"))->verticalScrollBar();
    ASSERT_GT(leiste->maximum(), 0) << "the page fits: nothing to scroll";
    // The legend is found by how its text begins. It serves as a marker for the lower part of the
    // page: its visible region is empty while it is scrolled out of view and no longer empty after
    // End.
    QLabel *legende = nullptr;
    for (QLabel *l : dlg.findChildren<QLabel *>())
        if (l->text().startsWith(QStringLiteral("Fehler auf 100 Anschläge")))
            legende = l;
    ASSERT_NE(legende, nullptr);
    EXPECT_TRUE(legende->visibleRegion().isEmpty());
    QTest::keyClick(dlg.Diagramm, Qt::Key_End);
    EXPECT_EQ(leiste->value(), leiste->maximum());
    EXPECT_FALSE(legende->visibleRegion().isEmpty());
    QTest::keyClick(dlg.Diagramm, Qt::Key_PageUp);
    EXPECT_LT(leiste->value(), leiste->maximum());
    QTest::keyClick(dlg.Diagramm, Qt::Key_Home);
    EXPECT_EQ(leiste->value(), 0);
    EXPECT_EQ(QApplication::focusWidget(), dlg.Diagramm);
}

// Years of days are summed into weeks or months, each point the sum of its span, not a mean of rates.
TEST_F(FortschrittDlg, LongHistoriesAreChartedByWeekOrMonth)
{
    // 400 days are 57 full weeks and one day, hence 58 points. 3650 days from 1 January 2024 end
    // in December 2033, hence 120 months, the first with 31 days.
    const struct
    {
        int Tage;
        const char *Raster;
        int Punkte;
        int ErsteSpanne; // days summed into the first point
    } faelle[] = {{30, "Übungstag", 30, 1}, {400, "Woche", 58, 7}, {3650, "Monat", 120, 31}};
    // Both a Monday and the first of a month, so the first week and the first month are complete
    // and ErsteSpanne is a full 7 or 31 days.
    const QDate montag(2024, 1, 1);
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Raster);
        // Strokes and seconds change from day to day, so that the rate of the sums differs from
        // the mean of the daily rates. With equal days both ways of calculating would pass.
        QVector<TLaufSumme> tage;
        for (int i = 0; i < f.Tage; ++i)
            tage << Lauf(QDateTime(montag.addDays(i), QTime(8, 0)), QStringLiteral("a"), 1, 600 + i, i % 5,
                         600 + (i % 7) * 60);
        TFortschrittDlg &dlg = Oeffnen(tage, {Schrift(12), Qt::black, Qt::white});
        EXPECT_EQ(dlg.Diagramm->accessibleName().toStdString(),
                  std::string("Diagramm: Tempo und Fehlerrate pro ") + f.Raster);
        auto *tempo = static_cast<QLineSeries *>(dlg.Diagramm->chart()->series().at(0));
        EXPECT_EQ(tempo->count(), f.Punkte);
        // For the first week the sums are 4221 strokes and 5460 seconds, which gives about 46.4 a
        // minute. The mean of the seven daily rates would be about 47.5 and fail the check.
        qint64 anschlaege = 0;
        double sekunden = 0;
        for (int i = 0; i < f.ErsteSpanne; ++i)
            anschlaege += 600 + i, sekunden += 600 + (i % 7) * 60;
        EXPECT_NEAR(tempo->at(0).y(), anschlaege * 60.0 / sekunden, 1e-9);
        // Closes this dialog before the next case builds its own, so two are never open together.
        Dlg.reset();
    }
}

// The colour covering most of an image.
QColor Haeufigste(const QImage &bild)
{
    // Counts pixels by exact colour. The alpha bits are set to opaque so that pixels differing
    // only there share one entry.
    QHash<QRgb, int> zahl;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            ++zahl[bild.pixel(x, y) | 0xFF000000u];
    QRgb beste = 0;
    int meiste = 0;
    // On a tie the colour met first wins, and the order of a QHash is not defined, so the result
    // is reliable only with a clear majority. An empty image gives black.
    for (auto it = zahl.cbegin(); it != zahl.cend(); ++it)
        if (it.value() > meiste)
            meiste = it.value(), beste = it.key();
    return QColor(beste);
}

int Pixel(const QImage &bild, const QColor &farbe, QRect wo = {})
{
    // Without a rectangle the whole image counts. Any other one is cut to the image, so callers
    // may pass areas that reach beyond its edge; one entirely outside gives 0.
    wo = wo.isNull() ? bild.rect() : wo & bild.rect();
    int n = 0;
    // Only exact matches count. The blended pixels at the smoothed edges of letters and lines are
    // left out, which is why the callers ask for a minimum and not an exact number.
    for (int y = wo.top(); y <= wo.bottom(); ++y)
        for (int x = wo.left(); x <= wo.right(); ++x)
            n += QColor(bild.pixel(x, y)) == farbe;
    return n;
}

TEST_F(FortschrittDlg, ChartInTheLearnersFontAndColours)
{
    const struct
    {
        const char *Name;
        QColor Schrift, Hintergrund;
    } paare[] = {
        {"gelb auf schwarz", QColor(255, 255, 0), QColor(0, 0, 0)},
        {"schwarz auf weiß", QColor(0, 0, 0), QColor(255, 255, 255)},
        {"weiß auf blau", QColor(255, 255, 255), QColor(0, 0, 255)},
        {"schwarz auf grau", QColor(0, 0, 0), QColor(128, 128, 128)},
        {"weiß auf braun", QColor(255, 255, 255), QColor(128, 0, 0)},
        {"schwarz auf gelbgrün", QColor(0, 0, 0), QColor(0, 255, 0)},
    };
    for (const auto &p : paare) {
        SCOPED_TRACE(p.Name);
        const TAnzeigeStil stil{Schrift(24), p.Schrift, p.Hintergrund};
        TFortschrittDlg &dlg = Oeffnen(Laeufe(), stil);
        // The chart is on the second page. It has to be shown and its pending layout events
        // handled before the plot area and the grabbed image are used.
        dlg.Reiter->setCurrentIndex(1);
        QCoreApplication::processEvents();

        // The contrast of the learner's own two colours limits what is asked of the lines: a pair
        // with a contrast of 3 sets the bar at 3 * 0.99 = 2.97, while any pair above 4.5 sets it
        // at 4.455. The factor leaves room for rounding of colour values.
        const double paarKontrast = Kontrast(p.Schrift, p.Hintergrund);
        const QList<QAbstractSeries *> reihen = dlg.Diagramm->chart()->series();
        ASSERT_EQ(reihen.size(), 2);
        const QPen tempo = static_cast<QLineSeries *>(reihen.at(0))->pen();
        const QPen fehler = static_cast<QLineSeries *>(reihen.at(1))->pen();
        for (const QPen &stift : {tempo, fehler})
            EXPECT_GE(Kontrast(stift.color(), p.Hintergrund), std::min(4.5, paarKontrast) * 0.99)
                << stift.color().name().toStdString();
        // Told apart by their shape, whatever the colours.
        EXPECT_NE(tempo.style(), fehler.style());
        for (QAbstractAxis *a : dlg.Diagramm->chart()->axes()) {
            EXPECT_EQ(a->labelsColor(), p.Schrift);
            EXPECT_EQ(a->labelsFont().pointSize(), 24);
        }

        // A format without transparency, so that the pixels can be compared directly with the
        // opaque colours of the pair.
        const QImage bild = dlg.Diagramm->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(Haeufigste(bild), p.Hintergrund);
        EXPECT_GE(Pixel(bild, fehler.color()), 50) << fehler.color().name().toStdString();
        // Each scale has its labels in the text colour: left, right and below the plot, clear of its axis line.
        const QRect plot = dlg.Diagramm->chart()->plotArea().toRect();
        // The gap keeps the axis lines out of the counted strips, so that only label pixels can
        // satisfy the check. A pen 3 wide gives 2 * 3 + 2 = 8 pixels.
        const int abstand = 2 * tempo.width() + 2;
        // The right and lower strips are made too large on purpose, as Pixel cuts them to the
        // image. Chart coordinates serve as image pixels here, which fits only at a device pixel
        // ratio of 1.
        const QRect seiten[] = {QRect(0, plot.top(), plot.left() - abstand, plot.height()),
                                QRect(plot.right() + abstand, plot.top(), bild.width(), plot.height()),
                                QRect(plot.left(), plot.bottom() + abstand, plot.width(), bild.height())};
        for (const QRect &seite : seiten)
            EXPECT_GE(Pixel(bild, p.Schrift, seite), 100)
                << seite.x() << ',' << seite.y() << ' ' << seite.width() << 'x' << seite.height();
        // The next pair needs a dialog built with its own style, and this one should be gone by
        // then.
        Dlg.reset();
    }
}

} // namespace
