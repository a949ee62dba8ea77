/*
 * Lets the user pick font, size, bold, text colour and background colour, with a preview that
 * follows each change. The constructor builds and fills the controls before it connects their
 * change signals, and showEvent then sets the starting values. The controls themselves hold the
 * choice: GetNewFont and NewBackColor read it from them, taking the size from UpDown1 and not from
 * the text in LeSize. A typed size therefore has to be carried over, which happens when the focus
 * moves on within the dialog and again when it is accepted. Focus changes also trigger the spoken
 * descriptions.
 */
#include "KwBackFontDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "KwDialogBasis.h"
#include "KwFontMetrics.h"
#include "KwShell.h"
#include "KwStil.h"
#include "KwUpDown.h"
#include "TolkSRD.h"

namespace {

// Grid lines between the rows of the font list.
class TGitterDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class paints the cell background, so the lines have to come after it or they
        // would be covered.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        // Only the bottom and right edges are drawn; the row above supplies the upper line, so no
        // line is drawn twice.
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

// The preview keeps the caret where it is when it gets the focus instead of selecting everything.
class TVorschauEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // Must be read before the base class runs, since that may select everything on focus by
        // Tab. A selection that existed earlier is kept.
        const bool hatteAuswahlS = hasSelectedText();
        QLineEdit::focusInEvent(event);
        if (!hatteAuswahlS)
            deselect();
    }
};

} // namespace

TBackFontDlg::TBackFontDlg(QWidget *owner, const QColor &aktBackColor, const QFont &aktFont, const QColor &aktFontColor,
                           TTolkSRD *tolk, const TTimerFabrik &timerMachen)
    : TBackFontDlg(owner, aktBackColor, aktFont, aktFontColor, TBackFontDlgTexts{}, tolk, timerMachen)
{
}

TBackFontDlg::TBackFontDlg(QWidget *owner, const QColor &aktBackColor, const QFont &aktFont, const QColor &aktFontColor,
                           const TBackFontDlgTexts &texts, TTolkSRD *tolk, const TTimerFabrik &timerMachen)
    : QDialog(owner), FAktBackColor(aktBackColor), FAktFont(aktFont), FAktFontColor(aktFontColor), FTolk(tolk),
      FTexts(texts.Completed())
{
    // The names come from FTexts, already completed in the initialiser list. All later colour
    // lookups go through this one table.
    FColors = std::make_unique<TColors>(FTexts.ColorNames, FTexts.BackgroundSuffix);
    // The question appears in the style the dialog was opened with, so the two equal colours just
    // picked are not applied to it.
    FrageJaNein = [this](const QString &text) {
        return Meldung(this, QMessageBox::Question, QStringLiteral("Bestätigen"), text,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                       TAnzeigeStil{FAktFont, FAktFontColor, FAktBackColor}) == QMessageBox::Yes;
    };
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    LvFonts = new QTreeWidget(this);
    LvFonts->setColumnCount(1);
    LvFonts->setRootIsDecorated(false);
    LvFonts->setUniformRowHeights(true);
    LvFonts->setSelectionMode(QAbstractItemView::SingleSelection);
    LvFonts->setSelectionBehavior(QAbstractItemView::SelectRows);
    LvFonts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LvFonts->setItemDelegate(new TGitterDelegate(LvFonts));
    LvFonts->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LvFonts->header()->setSectionsMovable(false);
    // The column is as wide as the longest name plus room to spare; a scroll bar below adds nothing.
    LvFonts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // FokusWechsel chooses the spoken text by this Tag, 1 to 4. A control without the property
    // yields 0 and is not announced there.
    LvFonts->setProperty("Tag", 1);

    LeSizeLabel = new QLabel(this);
    LeSize = new QLineEdit(this);
    LeSize->setAlignment(Qt::AlignCenter);
    // The pattern lets only digits through but also accepts an empty field; the range is checked
    // in LeSizeChange.
    LeSize->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), LeSize));
    LeSize->setProperty("Tag", 3);
    LeSizeLabel->setBuddy(LeSize);
    UpDown1 = new TUpDown(5, 35, 1, 5, this);
    CbBold = new QCheckBox(this);
    CoBoColors = new QComboBox(this);
    CoBoBackColors = new QComboBox(this);
    CoBoColors->setProperty("Tag", 2);
    CoBoBackColors->setProperty("Tag", 4);
    for (QComboBox *c : {CoBoColors, CoBoBackColors}) {
        c->setEditable(false);
        c->setMaxVisibleItems(5);
    }
    EditTest = new TVorschauEdit(this);
    EditTest->setReadOnly(true);
    EditTest->setAlignment(Qt::AlignCenter);
    Btn1OK = new QPushButton(this);
    Btn2Cancel = new QPushButton(this);
    Btn1OK->setDefault(true);
    // Otherwise Cancel would take over as default button while it holds the focus, which showEvent
    // gives it. This way OK stays the default.
    Btn2Cancel->setAutoDefault(false);
    connect(Btn1OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn2Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Nothing may be pasted into the size field: its menu holds only a hidden item that beeps.
    PuMenu1 = new QMenu(this);
    PuEinfuegen = PuMenu1->addAction(QString());
    PuEinfuegen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    PuEinfuegen->setVisible(false);
    connect(PuEinfuegen, &QAction::triggered, this, [this] {
        // Pieps, when set, replaces the system beep.
        if (Pieps)
            Pieps();
        else
            QApplication::beep();
    });
    // This policy also suppresses the standard menu of the line edit, which has a paste entry of
    // its own. While all actions are hidden, a right click opens nothing.
    LeSize->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LeSize, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        for (QAction *a : PuMenu1->actions())
            if (a->isVisible()) {
                PuMenu1->popup(LeSize->mapToGlobal(p));
                return;
            }
    });
    LeSize->installEventFilter(this);
    LeSizeLabel->installEventFilter(this);

    TimerTolk = timerMachen(25, [this] { TimerTolkTimer(); });

    // Has to run before the connections below. Filling CoBoColors changes its current index while
    // CoBoBackColors is still empty, and a connected preview would then look up colour -1.
    FormCreate();

    connect(LvFonts, &QTreeWidget::itemSelectionChanged, this, &TBackFontDlg::VorschauAktualisieren);
    connect(CbBold, &QCheckBox::clicked, this, &TBackFontDlg::VorschauAktualisieren);
    connect(CoBoColors, &QComboBox::currentIndexChanged, this, &TBackFontDlg::VorschauAktualisieren);
    connect(CoBoBackColors, &QComboBox::currentIndexChanged, this, &TBackFontDlg::VorschauAktualisieren);
    connect(UpDown1, &TUpDown::Changed, this, &TBackFontDlg::VorschauAktualisieren);
    connect(LeSize, &QLineEdit::textChanged, this, &TBackFontDlg::LeSizeChange);
    connect(qApp, &QApplication::focusChanged, this, &TBackFontDlg::FokusWechsel);

    QWidget *order[] = {LvFonts, LeSize, UpDown1, CbBold, CoBoColors, CoBoBackColors, EditTest, Btn1OK, Btn2Cancel};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

TBackFontDlg::~TBackFontDlg()
{
    // The base class destructors can still move the focus while the child widgets go. Without
    // this, FokusWechsel would be called after the members of this class are gone.
    disconnect(qApp, nullptr, this, nullptr);
}

void TBackFontDlg::FormCreate()
{
    PuMenuVorschau = new QMenu(this);
    PuVorschauAllesMarkieren = PuMenuVorschau->addAction(QString());
    PuVorschauAllesMarkieren->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    PuVorschauKopieren = PuMenuVorschau->addAction(QString());
    PuVorschauKopieren->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(PuVorschauAllesMarkieren, &QAction::triggered, this, [this] {
        EditTest->setFocus();
        EditTest->selectAll();
    });
    connect(PuVorschauKopieren, &QAction::triggered, this, [this] {
        EditTest->setFocus();
        EditTest->copy();
    });
    // The enabled state depends on text and selection, so it is worked out each time the menu
    // opens.
    connect(PuMenuVorschau, &QMenu::aboutToShow, this, &TBackFontDlg::PuMenuVorschauPopup);
    EditTest->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(EditTest, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PuMenuVorschau->popup(EditTest->mapToGlobal(p)); });

    // The field takes as many characters as the maximum has digits: two for a maximum of 35.
    LeSize->setMaxLength(int(QString::number(UpDown1->Max()).size()));
    UpDown1->SetAssociate(LeSize);

    LvFonts->clear();
    FMaxLvFontsWidth = 0;

    QStringList namen;
    // Both boxes are filled from the same table, and a row number in either is used as an index
    // into FColors. Sorting or filtering the entries would select wrong colours.
    FColors->FillStringList(namen, false);
    CoBoColors->addItems(namen);
    FColors->FillStringList(namen, true);
    CoBoBackColors->addItems(namen);

    CaptionZuweisen();
}

void TBackFontDlg::CaptionZuweisen()
{
    setWindowTitle(FTexts.WindowCaption);
    LvFonts->setHeaderLabels({FTexts.FontColumnCaption});
    LvFonts->setAccessibleName(FTexts.FontColumnCaption);
    FontsEinlesen();
    LeSizeLabel->setText(
        FormatText(FTexts.FontSizeCaption, {QString::number(UpDown1->Min()), QString::number(UpDown1->Max())}));
    // The caption can contain an ampersand marking the access key; it is removed so that it does
    // not become part of the spoken name.
    LeSize->setAccessibleName(RemoveAmpersands(LeSizeLabel->text()));
    UpDown1->setAccessibleName(QStringLiteral("Schriftgröße ändern"));
    CbBold->setText(FTexts.BoldCaption);
    CbBold->setAccessibleName(RemoveAmpersands(CbBold->text()));
    // On Linux the accessibility bridge names a combo box by its current entry; the role of the
    // list reaches a screen reader as its description (and through the announcements).
    for (auto [box, rolle] : {std::pair{CoBoColors, QStringLiteral("Schriftfarbe")},
                              std::pair{CoBoBackColors, QStringLiteral("Hintergrundfarbe")}}) {
        box->setAccessibleName(rolle);
        box->setAccessibleDescription(rolle);
    }
    EditTest->setText(FTexts.PreviewText);
    EditTest->setAccessibleName(QStringLiteral("Vorschau"));
    Btn1OK->setText(FTexts.OkCaption);
    Btn2Cancel->setText(FTexts.CancelCaption);
    for (QPushButton *b : {Btn1OK, Btn2Cancel})
        b->setAccessibleName(RemoveAmpersands(b->text()));
    PuEinfuegen->setText(FTexts.InsertCaption);
    PuVorschauAllesMarkieren->setText(FTexts.SelectAllCaption);
    PuVorschauKopieren->setText(FTexts.CopyCaption);
}

void TBackFontDlg::FontsEinlesen()
{
    // The rows of LvFonts follow this list one to one. GetNewFont relies on that to get the family
    // from the row number, so both must be rebuilt together.
    FFonts = QFontDatabase::families();
    const auto zeile = [this](const QString &family) {
        for (int i = 0; i < FFonts.size(); ++i)
            if (FFonts.at(i).compare(family, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    FAktFontRow = zeile(FAktFont.family());
    // A name the system does not have (the stored "Arial" on most Linux desktops) is drawn in a
    // substitute: that is the font the learner sees, so it is the one marked and kept on OK.
    if (FAktFontRow < 0)
        FAktFontRow = zeile(QFontInfo(FAktFont).family());
    LvFonts->clear();
    QString laengste = FTexts.FontColumnCaption;
    for (int i = 0; i < FFonts.size(); ++i) {
        // The star marks the font in use and exists only in the caption; FFonts keeps the plain
        // name.
        const QString caption = i == FAktFontRow ? u'*' + FFonts.at(i) : FFonts.at(i);
        new QTreeWidgetItem(LvFonts, QStringList{caption});
        // The longest caption is found by number of characters, not by drawn width, starting from
        // the column header.
        if (caption.size() > laengste.size())
            laengste = caption;
    }
    if (LvFonts->topLevelItemCount() > 0) {
        // If neither the font nor its substitute is in the list, FAktFontRow is -1: no row gets a
        // star and the first one is selected.
        QTreeWidgetItem *item = LvFonts->topLevelItem(std::max(FAktFontRow, 0));
        LvFonts->setFocus();
        LvFonts->setCurrentItem(item);
        item->setSelected(true);
        LvFonts->scrollToItem(item);
    }
    FMaxLvFontsWidth = GetTextWidthWithSpace(FAktFont, laengste + QStringLiteral("MM"));
}

// Puts a star before the entry in use and selects it, so "Blau" becomes "*Blau". The row number
// stays the same, so the lookup in FColors is not affected. A negative index selects the first
// entry without a star.
void TBackFontDlg::Markieren(QComboBox *box, int index)
{
    if (index < 0) {
        box->setCurrentIndex(0);
        return;
    }
    box->setItemText(index, u'*' + box->itemText(index));
    box->setCurrentIndex(index);
}

void TBackFontDlg::Anfangswerte()
{
    // The font needs a size in points; pointSize() gives -1 for one that was set in pixels.
    UpDown1->SetPosition(FAktFont.pointSize());
    CbBold->setChecked(FAktFont.bold());
    TColorName c;
    // A colour missing from the table leaves the first entry selected, and GetNewFont then returns
    // that colour instead of the original one.
    Markieren(CoBoColors, FColors->FindColor(FarbWert(FAktFontColor), c) ? c.Index : -1);
    Markieren(CoBoBackColors, FColors->FindColor(FarbWert(FAktBackColor), c) ? c.Index : -1);
}

void TBackFontDlg::showEvent(QShowEvent *event)
{
    Anfangswerte();
    SchriftartZuweisen();
    QDialog::showEvent(event);
    // Needed even after Anfangswerte: a box whose index did not change sends no signal, and
    // setChecked does not emit clicked.
    VorschauAktualisieren();
    // The focus rests here until the timer moves it to the font list. That move is a real focus
    // change, so FokusWechsel gets to announce the selected font once the dialog is up.
    Btn2Cancel->setFocus();
    TimerTolk->Start();
}

void TBackFontDlg::TimerTolkTimer()
{
    // Stopping first makes this a single tick per show; a running timer would keep pulling the
    // focus back to the list.
    TimerTolk->Stop();
    LvFonts->setFocus(Qt::OtherFocusReason);
}

void TBackFontDlg::GetNewFont(QFont &font, QColor &color) const
{
    // Starting from the old font keeps attributes the dialog has no control for, and keeps the
    // family if no row is selected.
    font = FAktFont;
    const QList<QTreeWidgetItem *> sel = LvFonts->selectedItems();
    if (!sel.isEmpty()) {
        const int row = LvFonts->indexOfTopLevelItem(sel.first());
        if (row >= 0 && row < FFonts.size())
            font.setFamily(FFonts.at(row));
    }
    font.setPointSize(UpDown1->Position());
    font.setBold(CbBold->isChecked());
    // These three are always cleared, even if the old font had them.
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    color = FColors->Items(CoBoColors->currentIndex()).QtColor();
}

QColor TBackFontDlg::NewBackColor() const
{
    return FColors->Items(CoBoBackColors->currentIndex()).QtColor();
}

void TBackFontDlg::VorschauAktualisieren()
{
    QFont font;
    QColor color;
    GetNewFont(font, color);
    EditTest->setFont(font);
    EditTest->setPalette(KwPalette(color, NewBackColor()));
    EditTest->setAutoFillBackground(true);
}

void TBackFontDlg::PuMenuVorschauPopup()
{
    PuVorschauAllesMarkieren->setEnabled(!EditTest->text().isEmpty());
    PuVorschauKopieren->setEnabled(EditTest->hasSelectedText());
}

void TBackFontDlg::LeSizeChange()
{
    // An empty field fails the conversion and disables OK as well. With a range of 5 to 35, typing
    // 12 disables it at "1" and enables it again at "12". UpDown1 is not set here, so a half-typed
    // number does not become its position.
    bool ok = false;
    const int n = LeSize->text().toInt(&ok);
    Btn1OK->setEnabled(ok && n >= UpDown1->Min() && n <= UpDown1->Max());
}

void TBackFontDlg::FokusWechsel(QWidget *alt, QWidget *neu)
{
    // Applies only when the focus stays inside the dialog. Switching to another window leaves a
    // half-typed size alone, while moving on with an empty field sets the minimum.
    if (alt == LeSize && neu && isAncestorOf(neu)) {
        bool ok = false;
        const int n = LeSize->text().toInt(&ok);
        UpDown1->SetPosition(ok ? n : UpDown1->Min());
    }
    // Comes after the size has been taken over, which must also work without speech output.
    if (!FTolk || !neu || !isAncestorOf(neu))
        return;
    QString text;
    switch (neu->property("Tag").toInt()) {
    case 1: {
        const QList<QTreeWidgetItem *> sel = LvFonts->selectedItems();
        // This is the caption as displayed, so the star of the font in use is part of it.
        text = FormatText(FTexts.TolkFontName, {sel.isEmpty() ? QString() : sel.first()->text(0)});
        break;
    }
    case 2:
        text = FormatText(FTexts.TolkFontColor, {CoBoColors->currentText()});
        break;
    case 3:
        text = FormatText(FTexts.TolkFontSize,
                          {QString::number(UpDown1->Min()), QString::number(UpDown1->Max()), LeSize->text()});
        break;
    case 4:
        text = FormatText(FTexts.TolkBackColor, {CoBoBackColors->currentText()});
        break;
    default:
        return;
    }
    FTolk->Output(text, false);
}

bool TBackFontDlg::eventFilter(QObject *watched, QEvent *event)
{
    // A label's buddy gets the focus through the access key only, so a mouse click has to be
    // passed on by hand.
    if (watched == LeSizeLabel && event->type() == QEvent::MouseButtonPress) {
        LeSize->setFocus(Qt::MouseFocusReason);
        return true;
    }
    if (watched == LeSize && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // The arrow keys step the bound up-down control from the number in the field.
        if (event->type() == QEvent::KeyPress && (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down) &&
            (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A typed number is brought into range before the step: with a minimum of 5, a typed 3
            // counts as 5 and Up asks for 6. An empty field steps from the last position. Keypad
            // arrows carry their own modifier, which is ignored.
            bool ok = false;
            const int n = LeSize->text().toInt(&ok);
            const int basis = ok ? std::clamp(n, UpDown1->Min(), UpDown1->Max()) : UpDown1->Position();
            UpDown1->SetPosition(basis + (ke->key() == Qt::Key_Up ? 1 : -1));
            LeSize->selectAll();
            return true;
        }
        if (ke->matches(QKeySequence::Paste)) {
            // Qt asks with ShortcutOverride before it runs a shortcut. Accepting makes the key
            // arrive as an ordinary KeyPress, which comes through here again, triggers the beep
            // and is swallowed, so the line edit does not paste.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            PuEinfuegen->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// OK, Cancel and Enter all end up here. Returning without calling the base class keeps the dialog
// open.
void TBackFontDlg::done(int r)
{
    if (r == QDialog::Accepted) {
        // A size typed and confirmed with Enter counts even though the field kept the focus.
        bool ok = false;
        const int n = LeSize->text().toInt(&ok);
        if (ok)
            UpDown1->SetPosition(n);
        // Comparing row numbers is enough because both boxes list the same colours in the same
        // order. The question is asked only if they match; on No the focus goes to the text colour
        // so it can be changed.
        if (CoBoColors->currentIndex() == CoBoBackColors->currentIndex() && !FrageJaNein(FTexts.EqualColorsQuestion)) {
            CoBoColors->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // A tick still pending from showEvent must not move the focus once the dialog is closing.
    TimerTolk->Stop();
    QDialog::done(r);
}
