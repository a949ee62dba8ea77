// The table: windows x font sizes x colour pairs, judged from the rendered pixels.
#include "Lesbarkeit.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOption>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <cmath>

#include "KwStil.h"
#include "TestSupport.h"

namespace {

QColor Rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// These are set at run time, and Farbpaare copies them on its first call. Calling it from another
// file's static initialisation could therefore copy colours that are not built yet.
const QColor Schwarz = Rgb(0, 0, 0), Weiss = Rgb(255, 255, 255), Gelb = Rgb(255, 255, 0);

// One text on the screen, in window coordinates.
struct TText
{
    // Label for the failure messages, in most cases the widget's class and name plus the start of
    // the text.
    QString Wer;
    QRect Text;   // where the text needs to be
    QRect Feld;   // where its control lets it be
    // Empty means that no pixels are read for this text; the check of Text against Feld still
    // runs.
    QRect Messen; // where its pixels are read
    // Decides how strict FensterPruefen is: an enabled text needs the pair's full contrast and its
    // colours, a disabled one only a capped contrast.
    bool Aktiv;
};

QString Name(const QWidget *w)
{
    QString n = w->objectName();
    if (n.isEmpty())
        n = w->accessibleName();
    return QString::fromLatin1(w->metaObject()->className()) + u' ' + n;
}

// The part of a widget that is not cut away by its parents (scroll areas, the window's edge).
QRect Sichtbar(const QWidget *w, const QWidget *fenster, QRect r)
{
    // r comes in the widget's own coordinates and is moved into the window's first, because the
    // loop intersects rectangles in window coordinates.
    r = QRect(w->mapTo(fenster, r.topLeft()), r.size());
    for (const QWidget *p = w; p && p != fenster; p = p->parentWidget()) {
        const QWidget *eltern = p->parentWidget();
        if (!eltern)
            break;
        // Each step cuts by the full area of one more parent. A label 200 wide at x = 150 in a
        // parent 300 wide at the window's left edge keeps its first 150 pixels.
        r &= QRect(eltern->mapTo(fenster, QPoint(0, 0)), eltern->size());
    }
    return r & fenster->rect();
}

// Only moves the rectangle and cuts nothing off, unlike Sichtbar. Where both give the same result
// for a widget's rectangle, the widget is completely in view.
QRect InFenster(const QWidget *w, const QWidget *fenster, const QRect &r)
{
    return QRect(w->mapTo(fenster, r.topLeft()), r.size());
}

// A menu entry's text, wrapped as far as its entry is wide once its shortcut has its room.
QString OhneKurztaste(const QAction *a)
{
    // A tab in an action's text separates the label from a shortcut text: "Speichern\tStrg+S"
    // gives "Speichern". Without a tab the whole text comes back.
    return a->text().section(u'\t', 0, 0);
}

// Menu entries are actions and not child widgets, so the search through child widgets in Sammeln
// would not find them.
void MenuSammeln(QMenu *menu, std::vector<TText> &texte)
{
    const QFontMetrics fm(menu->font());
    for (QAction *a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        // Qt keeps a menu on the screen by cutting its right side off, entries and all.
        const QRect eintrag = menu->actionGeometry(a) & menu->rect();
        const QString kurz = a->shortcut().toString(QKeySequence::NativeText);
        // The shortcut takes its own width plus one font height as a gap from the right. With a
        // shortcut 60 wide and a font 20 high the label has to wrap 80 pixels earlier; without a
        // shortcut nothing is reserved.
        const int rechts = kurz.isEmpty() ? 0 : fm.horizontalAdvance(kurz) + fm.height();
        // The bounding rectangle may grow beyond the one passed in. A label that needs more lines
        // than its entry is high therefore sticks out of Feld and is reported.
        const QRect text =
            fm.boundingRect(eintrag.adjusted(0, 0, -rechts, 0),
                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, OhneKurztaste(a));
        texte.push_back({QStringLiteral("QMenu \"") + OhneKurztaste(a) + u'"', text, eintrag, eintrag & menu->rect(),
                         a->isEnabled()});
    }
}

void Sammeln(QWidget *fenster, std::vector<TText> &texte)
{
    if (auto *menu = qobject_cast<QMenu *>(fenster))
        MenuSammeln(menu, texte);
    for (QWidget *w : fenster->findChildren<QWidget *>()) {
        // Children that are windows of their own are left out, since they are not drawn in this
        // window's picture.
        if (!w->isVisibleTo(fenster) || w->isWindow() || w->width() <= 0 || w->height() <= 0)
            continue;
        const QFontMetrics fm(w->font());
        // Takes its rectangles in w's coordinates and stores them in the window's. Without messen
        // the pixels are read where the text is expected; with it, that region is read instead.
        const auto neu = [&](const QString &text, QRect textRect, QRect feld, QRect messen = {}) {
            if (text.trimmed().isEmpty())
                return;
            const QRect sicht = Sichtbar(w, fenster, messen.isNull() ? feld : messen);
            if (sicht.isEmpty())
                return;
            // Text and Feld are stored uncut and only Messen is limited to the visible part. So a
            // control that is half scrolled away does not count as having a cut text, and no
            // pixels of its neighbours are measured.
            texte.push_back({Name(w) + QStringLiteral(" \"") + text.left(40) + u'"', InFenster(w, fenster, textRect),
                             InFenster(w, fenster, feld),
                             sicht & InFenster(w, fenster, messen.isNull() ? textRect : messen), w->isEnabled()});
        };
        if (auto *l = qobject_cast<QLabel *>(w)) {
            // A label with a picture has no text to measure.
            if (!l->pixmap().isNull() || l->text().isEmpty())
                continue;
            const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            // Uses the label's own alignment and wrapping. A wrapped text that needs too many
            // lines grows in height and leaves the label's rectangle.
            const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
            neu(l->text(), fm.boundingRect(cr, flags, l->text()), l->rect());
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            // The style says where the text starts beside the indicator. If that is x = 24, a text
            // 100 wide ends near 124 and fails in a button 110 wide.
            const QRect inhalt = b->style()->subElementRect(
                qobject_cast<QCheckBox *>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
            neu(b->text(), fm.boundingRect(inhalt, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, b->text()),
                b->rect());
        } else if (auto *leiste = qobject_cast<QMenuBar *>(w)) {
            for (QAction *a : leiste->actions()) {
                const QRect eintrag = leiste->actionGeometry(a);
                if (!a->isVisible())
                    continue;
                // A 1 x 1 text is never contained in a null rectangle, so an entry pushed out of
                // the bar always fails the fit check. Its empty Messen keeps the pixel checks away
                // from it.
                if (eintrag.isEmpty() || !leiste->rect().contains(eintrag)) {
                    // Moved out to the bar's overflow button: not where the learner looks for it.
                    texte.push_back({Name(w) + QStringLiteral(" \"") + a->text() + QStringLiteral("\" verdrängt"),
                                     QRect(0, 0, 1, 1), QRect(), QRect(), true});
                    continue;
                }
                neu(a->text(), fm.boundingRect(eintrag, Qt::AlignCenter | Qt::TextShowMnemonic, a->text()), eintrag,
                    eintrag);
            }
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            neu(b->text(), fm.boundingRect(b->rect(), Qt::AlignCenter | Qt::TextShowMnemonic, b->text()), b->rect());
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            // The style computes the title's place from these fields, so they have to be filled
            // before subControlRect is asked.
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.lineWidth = 1;
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            opt.textAlignment = g->alignment();
            const QRect titel = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            // The title may use the whole box, but pixels are read only in the title's own
            // rectangle; otherwise the contents of the box would be counted as well.
            neu(g->title(), fm.boundingRect(titel, Qt::AlignCenter | Qt::TextShowMnemonic, g->title()), g->rect(),
                titel);
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(cb);
            opt.currentText = cb->currentText();
            opt.subControls = QStyle::SC_All;
            opt.frame = true;
            // Only the edit field counts as room, so a text that would run under the arrow is
            // reported as cut.
            const QRect feld = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
            neu(cb->currentText(), fm.boundingRect(feld, Qt::AlignLeft | Qt::AlignVCenter, cb->currentText()), feld);
        } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
            // Two more pixels are taken off on the left and right besides the margins. displayText
            // is what is drawn, so a masked input is judged by its mask characters.
            const QRect cr = le->contentsRect().marginsRemoved(le->textMargins()).adjusted(2, 0, -2, 0);
            neu(le->displayText(), fm.boundingRect(cr, int(le->alignment()), le->displayText()), cr);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            // The header is a widget of its own above the rows, so its entry is built here by hand
            // with the header's font and visible area. Only the first column's title is looked at.
            if (auto *tree = qobject_cast<QTreeView *>(view); tree && !tree->isHeaderHidden()) {
                QHeaderView *h = tree->header();
                const QString titel = tree->model()->headerData(0, Qt::Horizontal).toString();
                // The section can be wider than the header, so its width is limited to what the
                // header can show.
                const QRect kopf(h->mapTo(w, QPoint(h->sectionViewportPosition(0), 0)),
                                 QSize(std::min(h->sectionSize(0), h->width()), h->height()));
                const QFontMetrics hm(h->font());
                const QRect text = hm.boundingRect(kopf, Qt::AlignCenter, titel);
                if (!titel.isEmpty() && !Sichtbar(h, fenster, h->rect()).isEmpty())
                    texte.push_back({Name(w) + QStringLiteral(" Kopf \"") + titel + u'"', InFenster(w, fenster, text),
                                     InFenster(w, fenster, kopf),
                                     Sichtbar(h, fenster, h->rect()) & InFenster(w, fenster, kopf), w->isEnabled()});
            }
            QAbstractItemModel *m = view->model();
            // Goes through the rows directly below the root index and their first column; the
            // children of opened tree nodes are not visited.
            for (int row = 0; m && row < m->rowCount(view->rootIndex()); ++row) {
                const QModelIndex idx = m->index(row, 0, view->rootIndex());
                QRect zeile = view->visualRect(idx);
                if (zeile.isEmpty())
                    continue;
                zeile = QRect(view->viewport()->mapTo(w, zeile.topLeft()), zeile.size());
                const QRect sicht = QRect(view->viewport()->mapTo(w, QPoint(0, 0)), view->viewport()->size());
                // A row that is partly scrolled out is skipped, because scrolling cuts it and not
                // a lack of room: of a row 20 high with 12 in view nothing is checked. Only the
                // height counts here, so a row that is too wide is still judged.
                if (!zeile.intersects(sicht) || (zeile & sicht).height() < zeile.height())
                    continue;
                QStyleOptionViewItem opt;
                opt.initFrom(view->viewport());
                opt.font = view->font();
                opt.fontMetrics = QFontMetrics(view->font());
                // The delegate's size hint is the room the row needs. It is computed with the
                // view's font and then compared with the rectangle the row really got.
                const QSize braucht = view->itemDelegateForIndex(idx)->sizeHint(opt, idx);
                neu(m->data(idx).toString(), QRect(zeile.topLeft(), braucht), zeile, zeile & sicht);
            }
        } else if (auto *te = qobject_cast<QAbstractScrollArea *>(w);
                   te && (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))) {
            const QString text = qobject_cast<QTextEdit *>(w) ? static_cast<QTextEdit *>(w)->toPlainText()
                                                              : static_cast<QPlainTextEdit *>(w)->toPlainText();
            const QRect vp(te->viewport()->mapTo(w, QPoint(0, 0)), te->viewport()->size());
            // A text field wraps its lines; a line it has to scroll sideways for is cut.
            const QRect braucht = vp.adjusted(0, 0, te->horizontalScrollBar()->maximum(), 0);
            // The scroll range is the missing width: a viewport 600 wide with a maximum of 40
            // needs 640 and fails. Scrolling up and down is allowed and is not added.
            neu(text, braucht, vp, vp);
        }
    }
}

// The most frequent colour of a region (the background) and the colour farthest from it in
// contrast that covers at least two pixels (the cores of the glyph strokes).
struct TMessung
{
    QColor Hinten, Glyphe;
    // 1.0 is the contrast of a colour with itself and the lowest possible value, so a region of
    // one colour keeps it and fails the check.
    double Kontrast = 1.0;
    std::string Farben; // the most frequent colours, for the message
};

// r must lie inside the picture, which must have 32 bits per pixel: the lines are read directly
// and without bounds checks.
TMessung Messen(const QImage &bild, const QRect &r)
{
    QHash<QRgb, int> zahl;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb *z = reinterpret_cast<const QRgb *>(bild.constScanLine(y));
        // The top byte is set to a fixed value so that equal colours always share one key.
        for (int x = r.left(); x <= r.right(); ++x)
            ++zahl[z[x] | 0xFF000000u];
    }
    TMessung m;
    int meiste = 0;
    // On a tie the colour that the hash yields first wins, and that order is not fixed.
    for (auto it = zahl.cbegin(); it != zahl.cend(); ++it)
        if (it.value() > meiste) {
            meiste = it.value();
            m.Hinten = QColor(it.key());
        }
    m.Glyphe = m.Hinten;
    QList<std::pair<int, QRgb>> haeufig;
    for (auto it = zahl.cbegin(); it != zahl.cend(); ++it)
        haeufig.append({it.value(), it.key()});
    // Sorts by count and then by colour value, so the message lists colours of equal count in a
    // fixed order.
    std::sort(haeufig.begin(), haeufig.end(), std::greater<>());
    for (int i = 0; i < std::min<qsizetype>(6, haeufig.size()); ++i)
        m.Farben += QColor(haeufig.at(i).second).name().toStdString() + 'x' + std::to_string(haeufig.at(i).first) + ' ';
    for (auto it = zahl.cbegin(); it != zahl.cend(); ++it) {
        // A colour on a single pixel is not taken for a stroke. With 900 white, 40 grey, 12 black
        // and 1 red pixel the background is white and the glyph black, at 21:1.
        if (it.value() < 2)
            continue;
        const double k = Leuchtkontrast(QColor(it.key()), m.Hinten);
        if (k > m.Kontrast) {
            m.Kontrast = k;
            m.Glyphe = QColor(it.key());
        }
    }
    return m;
}

// Adds up the differences of the three channels. (255,255,0) and (252,253,1) differ by 3 + 2 + 1 =
// 6 and count as equal; one step more and they do not.
bool Nahe(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 6;
}

// Pixels that stand out from the background: the shapes an eye sees whatever their colour.
std::vector<bool> Formen(const QImage &bild, const QColor &hinten)
{
    // Holds the verdict for each colour, so the costly contrast formula runs once per colour and
    // not once per pixel.
    QHash<QRgb, bool> hebtSichAb; // a few colours, many pixels
    std::vector<bool> maske;
    maske.reserve(std::size_t(bild.width()) * std::size_t(bild.height()));
    for (int y = 0; y < bild.height(); ++y) {
        const QRgb *z = reinterpret_cast<const QRgb *>(bild.constScanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            auto it = hebtSichAb.find(z[x]);
            // From 1.5:1 against the background a pixel belongs to a shape. The mask holds one
            // entry per pixel, line by line, so two masks can be compared by index only if the
            // pictures have the same size.
            if (it == hebtSichAb.end())
                it = hebtSichAb.insert(z[x], Leuchtkontrast(QColor(z[x]), hinten) >= 1.5);
            maske.push_back(*it);
        }
    }
    return maske;
}

// Chooses the controls whose enabled and disabled looks are compared. Labels, group boxes and
// multi-line text fields are not among them.
bool Bedienelement(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QListWidget *>(w) ||
           qobject_cast<const QTreeWidget *>(w);
}

} // namespace

// The contrast ratio of WCAG, from 1 for equal colours to 21 for black and white. The order of the
// two colours does not matter.
double Leuchtkontrast(const QColor &a, const QColor &b)
{
    const auto kanal = [](int v8) {
        const double v = v8 / 255.0;
        // Turns the stored sRGB value into linear light, with a straight line near black and a
        // power curve above it.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const auto l = [&](const QColor &c) {
        return 0.2126 * kanal(c.red()) + 0.7152 * kanal(c.green()) + 0.0722 * kanal(c.blue());
    };
    const double x = l(a), y = l(b);
    // The 0.05 also prevents a division by zero for black. Yellow on black gives (0.9278 + 0.05) /
    // 0.05, about 19.6.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The number in each entry equals its position. The test picks pairs by it: 1 as the standard
// pair, and 0, 1 and 6 for the kept pictures.
const std::vector<TFarbpaar> &Farbpaare()
{
    // For each background the colour of the 17 with the most contrast, except the classic
    // yellow on black.
    static const std::vector<TFarbpaar> paare = {
        {QStringLiteral("gelb-auf-schwarz"), 0, Gelb, Schwarz},
        {QStringLiteral("schwarz-auf-weiss"), 1, Schwarz, Weiss},
        {QStringLiteral("schwarz-auf-gelb"), 2, Schwarz, Gelb},
        {QStringLiteral("weiss-auf-blau"), 3, Weiss, Rgb(0, 0, 255)},
        {QStringLiteral("weiss-auf-marineblau"), 4, Weiss, Rgb(0, 0, 128)},
        {QStringLiteral("schwarz-auf-himmelblau"), 5, Schwarz, Rgb(166, 202, 240)},
        {QStringLiteral("weiss-auf-blaugruen"), 6, Weiss, Rgb(0, 128, 128)},
        {QStringLiteral("weiss-auf-gruen"), 7, Weiss, Rgb(0, 128, 0)},
        {QStringLiteral("schwarz-auf-minzgruen"), 8, Schwarz, Rgb(192, 220, 192)},
        {QStringLiteral("schwarz-auf-gelbgruen"), 9, Schwarz, Rgb(0, 255, 0)},
        {QStringLiteral("schwarz-auf-olivgruen"), 10, Schwarz, Rgb(128, 128, 0)},
        {QStringLiteral("schwarz-auf-grau"), 11, Schwarz, Rgb(128, 128, 128)},
        {QStringLiteral("schwarz-auf-dunkelgrau"), 12, Schwarz, Rgb(128, 128, 128)},
        {QStringLiteral("schwarz-auf-hellgrau"), 13, Schwarz, Rgb(192, 192, 192)},
        {QStringLiteral("schwarz-auf-rot"), 14, Schwarz, Rgb(255, 0, 0)},
        {QStringLiteral("weiss-auf-purpur"), 15, Weiss, Rgb(128, 0, 128)},
        {QStringLiteral("schwarz-auf-lila"), 16, Schwarz, Rgb(255, 0, 255)},
        {QStringLiteral("schwarz-auf-silber"), 17, Schwarz, Rgb(192, 192, 192)},
        {QStringLiteral("weiss-auf-braun"), 18, Weiss, Rgb(128, 0, 0)},
    };
    return paare;
}

// Takes one picture for the text checks first and only then switches controls on and off, so those
// changes cannot get into the measured picture. It uses only EXPECT checks, so one call reports
// every fault it meets.
void FensterPruefen(QWidget *fenster, const TFarbpaar &paar, const QString &bild)
{
    const double paarKontrast = Leuchtkontrast(paar.Schrift, paar.Hintergrund);
    // A text caret is drawn inverted: it is no text colour.
    if (auto *f = qobject_cast<QAbstractScrollArea *>(QApplication::focusWidget());
        f && !qobject_cast<QAbstractItemView *>(f))
        f->clearFocus();
    // Lets the loss of focus and pending repaints take effect before the picture is taken.
    QCoreApplication::processEvents();
    // Messen reads the lines as QRgb values, which needs this format.
    const QImage bildAn = fenster->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!bild.isEmpty()) {
        EXPECT_TRUE(bildAn.save(bild, nullptr, 60)) << bild.toStdString();
    }

    // Fits a 1280 x 1024 screen, title bar and borders included.
    const QRect raum = fenster->screen()->availableGeometry();
    EXPECT_LE(fenster->width(), raum.width()) << fenster->windowTitle().toStdString();
    // Allows 30 pixels for the title bar: on 1024 available lines the window may be 994 high.
    EXPECT_LE(fenster->height() + 30, raum.height()) << fenster->windowTitle().toStdString();

    std::vector<TText> texte;
    Sammeln(fenster, texte);
    // Without this check a window in which nothing was found would pass, as the loop below would
    // have nothing to judge.
    EXPECT_GE(texte.size(), 2u) << "no texts found in " << fenster->windowTitle().toStdString();
    for (const TText &t : texte) {
        const std::string wer = t.Wer.toStdString();
        EXPECT_TRUE(t.Feld.contains(t.Text))
            << wer << ": text " << t.Text.x() << ',' << t.Text.y() << ' ' << t.Text.width() << 'x' << t.Text.height()
            << " outside its control " << t.Feld.x() << ',' << t.Feld.y() << ' ' << t.Feld.width() << 'x'
            << t.Feld.height();
        if (t.Messen.isEmpty())
            continue;
        const TMessung m = Messen(bildAn, t.Messen);
        // Readable: the full pair's contrast; a disabled text is dimmed, but stays at 4.5:1 where the
        // pair has that much.
        const double noetig = (t.Aktiv ? paarKontrast : std::min(paarKontrast, 4.5)) * 0.98;
        // The factor 0.98 leaves room for small deviations. For yellow on black an enabled text
        // needs about 19.2:1 and a disabled one 4.5 * 0.98 = 4.41:1.
        EXPECT_GE(m.Kontrast, noetig) << wer << ": glyph " << m.Glyphe.name().toStdString() << " on "
                                      << m.Hinten.name().toStdString() << " has " << m.Kontrast << ":1 (" << m.Farben
                                      << ')';
        // A disabled text is drawn dimmed, so its colours need not be those of the pair.
        if (t.Aktiv) {
            // In the learner's colours (a selected row shows them swapped).
            const bool paarS = (Nahe(m.Hinten, paar.Hintergrund) && Nahe(m.Glyphe, paar.Schrift)) ||
                               (Nahe(m.Hinten, paar.Schrift) && Nahe(m.Glyphe, paar.Hintergrund));
            EXPECT_TRUE(paarS) << wer << ": glyph " << m.Glyphe.name().toStdString() << " on "
                               << m.Hinten.name().toStdString();
        }
    }

    // A disabled control looks different in its shapes, not only in its colour.
    const auto verschieden = [&](const QImage &an, const QImage &aus) {
        // Both masks use the pair's background. A text that only changes from a bright to a dimmer
        // colour, both at 1.5:1 or more, adds nothing to the count.
        const std::vector<bool> formAn = Formen(an, paar.Hintergrund), formAus = Formen(aus, paar.Hintergrund);
        int anders = 0;
        for (std::size_t i = 0; i < formAn.size() && i < formAus.size(); ++i)
            anders += formAn[i] != formAus[i];
        return anders;
    };
    if (auto *menu = qobject_cast<QMenu *>(fenster))
        for (QAction *a : menu->actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            const QRect eintrag = menu->actionGeometry(a);
            // The state is kept and put back after both pictures, so the menu leaves the check as
            // it came and the next colour pair starts from the same state.
            const bool vorher = a->isEnabled();
            a->setEnabled(true);
            const QImage an = menu->grab(eintrag).toImage().convertToFormat(QImage::Format_RGB32);
            a->setEnabled(false);
            const QImage aus = menu->grab(eintrag).toImage().convertToFormat(QImage::Format_RGB32);
            a->setEnabled(vorher);
            const int anders = verschieden(an, aus);
            // The font's height is the least number of differing pixels, so the demand grows with
            // the font size.
            EXPECT_GE(anders, menu->fontMetrics().height())
                << "QMenu \"" << OhneKurztaste(a).toStdString() << "\": enabled and disabled differ in " << anders
                << " pixels only";
        }
    for (QWidget *w : fenster->findChildren<QWidget *>()) {
        // (Inside a disabled parent a control cannot be enabled on its own.)
        if (!w->isVisibleTo(fenster) || !Bedienelement(w) || !w->parentWidget()->isEnabled() ||
            Sichtbar(w, fenster, w->rect()) != InFenster(w, fenster, w->rect()))
            continue;
        // With an enabled parent this is the control's own state. Under a disabled parent it would
        // read false even for a control that is itself enabled, and restoring it would switch that
        // control off for good.
        const bool vorher = w->isEnabled();
        w->setEnabled(true);
        // The control is drawn on its own, so both pictures have the same origin and can be
        // compared pixel by pixel.
        const QImage an = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        w->setEnabled(false);
        const QImage aus = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        w->setEnabled(vorher);
        const int anders = verschieden(an, aus);
        // At least a line of the height of a letter, as a broken frame or a hollow arrow gives.
        EXPECT_GE(anders, w->fontMetrics().height())
            << Name(w).toStdString() << ": enabled and disabled differ in " << anders << " pixels only";
    }
}

namespace {

// The parameters are the index into Fensterliste and the font size in points.
class Lesbarkeit : public ::testing::TestWithParam<std::tuple<int, int>>
{};

// GoogleTest accepts only letters, digits and underscores in these names and no duplicates, so
// each window's Name has to keep to that.
std::string ZeilenName(const ::testing::TestParamInfo<std::tuple<int, int>> &info)
{
    return std::string(Fensterliste().at(std::size_t(std::get<0>(info.param))).Name) + '_' +
           std::to_string(std::get<1>(info.param)) + "pt";
}

TEST_P(Lesbarkeit, JederTextInDenFarbenDesLernendenUndUngeschnitten)
{
    // As both programs' main() do.
    QApplication::setStyle(KwStil());
    const auto [zeile, groesse] = GetParam();
    // The index comes from the range given at the instantiation; at() throws if it does not fit
    // the list.
    const TFensterArt art = Fensterliste().at(std::size_t(zeile));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(groesse);
    const QString ordner = tw::test::binDir() + QStringLiteral("/../tests/screenshots/lesbarkeit");
    ASSERT_TRUE(QDir().mkpath(ordner));
    // Lives outside the loop and is passed to Zeigen by reference, so what Zeigen stores in it
    // lasts while later pairs recolour the same window.
    std::shared_ptr<void> halter;
    QWidget *fenster = nullptr;
    for (const TFarbpaar &paar : Farbpaare()) {
        // Such a window is tested with black on white only.
        if (art.NurStandardpaar && paar.Nr != 1)
            continue;
        SCOPED_TRACE(paar.Name.toStdString());
        // A new window is made for the first pair, and for each further pair if the window has no
        // way to change its colours. Otherwise the same window is recoloured, which also tests the
        // change while it is open.
        if (!fenster || !art.Umfaerben) {
            // Lets go of the previous window before the next one is built, so that the two do not
            // exist side by side.
            halter.reset();
            fenster = art.Zeigen(halter, font, paar);
        } else {
            art.Umfaerben(fenster, font, paar);
        }
        ASSERT_NE(fenster, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster));
        // The pictures of the largest size are kept for the eye, for three pairs.
        const bool behalten = groesse == 35 && (paar.Nr == 0 || paar.Nr == 1 || paar.Nr == 6);
        // An empty path tells FensterPruefen to save nothing.
        FensterPruefen(fenster, paar,
                       behalten ? QStringLiteral("%1/%2-35pt-%3.png").arg(ordner, art.Name, paar.Name) : QString());
        // A fatal failure in a called function leaves only that function, so the loop has to stop
        // by itself. Failed EXPECT checks do not count as fatal, and the next pair is still
        // tested.
        if (HasFatalFailure())
            return;
    }
}

// Each window is combined with each font size: 3 windows and 2 sizes would give 6 tests, each
// running through its colour pairs. The end of Range is exclusive, so the last index is the size
// minus one.
INSTANTIATE_TEST_SUITE_P(Tabelle, Lesbarkeit,
                         ::testing::Combine(::testing::Range(0, int(Fensterliste().size())),
                                            ::testing::ValuesIn(Groessen)),
                         ZeilenName);

} // namespace
