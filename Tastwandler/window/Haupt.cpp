/*
 * Runs a window that turns the text of its left field into lines of a chosen width and puts the
 * result into its right field; either field can be saved. The constructor builds controls,
 * actions, captions and fonts in that order, and the first show places the controls. Commands act
 * on the field that has the window's focus, and UpdateMenus derives what is enabled from text,
 * selection, focus, undo state and clipboard. Text enters and leaves the fields for conversion and
 * files through FeldSetzen and FeldText, which keep special characters intact. FontDialog1 is the
 * shared font that fields, button, menus and dialogs follow.
 */
#include "Haupt.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "KwForeground.h"
#include "KwRegistry.h"
#include "KwStil.h"
#include "KwTextFile.h"
#include "Zeilenkonverter.h"

// External in spite of const, because the header declares it extern.
const QString Tastwandler_Titel = QStringLiteral("Tastwerk-Zeilenkonverter V1.12");

namespace {

// Repainting of a widget stays off while the object lives, also on early returns.
class TNeuzeichnenAus
{
public:
    explicit TNeuzeichnenAus(QWidget *w) : FW(w) { FW->setUpdatesEnabled(false); }
    // Switches repainting on without regard to its earlier state, so two of these objects must not
    // be nested on one widget. The widget has to outlive the object.
    ~TNeuzeichnenAus() { FW->setUpdatesEnabled(true); }

private:
    QWidget *FW;
};

// Takes out each ampersand, not just the mnemonic: "&Umwandeln..." becomes "Umwandeln...".
QString OhneAmpersand(QString s)
{
    return s.remove(u'&');
}

// Lines as a Windows text field counts them: a final line break adds no line.
int Zeilenzahl(const QPlainTextEdit *feld)
{
    const QTextDocument *doc = feld->document();
    // "a", break, "b", break makes three blocks, the last one empty, and counts as 2. An empty
    // field has one block and stays at 1 because of the test for n > 1.
    int n = doc->blockCount();
    if (n > 1 && doc->lastBlock().text().isEmpty())
        --n;
    return n;
}

bool FeldHatInhalt(const QPlainTextEdit *feld)
{
    // Ends at the first block with content, since UpdateMenus asks this on each change of the text
    // and a long text should not be read to its end each time.
    for (QTextBlock b = feld->document()->begin(); b.isValid(); b = b.next())
        if (HatInhalt(b.text()))
            return true;
    return false;
}

// A U+2029 of the text itself would become a paragraph of the field: it is held as a line
// separator carrying this property instead and comes back as the character it was.
constexpr int AbsatzzeichenEigenschaft = QTextFormat::UserProperty + 1;

TRtfFont RtfSchrift(const QFont &f)
{
    // pointSize() is -1 for a font set in pixels. Those are converted at 96 pixels per inch, with
    // 48 added to round: 16 pixels give (1152 + 48) / 96, which is 12 points.
    const int punkte = f.pointSize() > 0 ? f.pointSize() : (f.pixelSize() * 72 + 48) / 96;
    return TRtfFont{f.family(), punkte, f.bold(), f.italic(), f.underline(), f.strikeOut()};
}

} // namespace

TWandlerForm::TWandlerForm(IAnsager &ansager, IDialoge &dialoge, IWindowSystem &windows, QWidget *parent)
    : QMainWindow(parent), Tolk(ansager), FDialoge(dialoge), FWindows(windows)
{

    auto *mitte = new QWidget(this);
    setCentralWidget(mitte);
    // The menu bar grows with the font after the window's size is set: the controls follow the room left.
    mitte->installEventFilter(this);
    Label1 = new QLabel(mitte);
    Label2 = new QLabel(mitte);
    RichEdit1 = new QPlainTextEdit(mitte);
    RichEdit2 = new QPlainTextEdit(mitte);
    Button1 = new QPushButton(mitte);
    // 1 stands for the original side and 2 for the converted one. A click on a label and the title
    // of the save dialog are decided by these numbers.
    Label1->setProperty("Tag", 1);
    Label2->setProperty("Tag", 2);
    RichEdit1->setProperty("Tag", 1);
    RichEdit2->setProperty("Tag", 2);
    // The buddy receives the focus when the label's mnemonic is pressed, so Alt+O leads to the
    // left field and Alt+V to the right one.
    Label1->setBuddy(RichEdit1);
    Label2->setBuddy(RichEdit2);
    for (QLabel *l : {Label1, Label2}) {
        // Without this the label would not paint the background colour that SchalterEinrichten
        // puts into its palette.
        l->setAutoFillBackground(true);
        l->setAlignment(Qt::AlignCenter);
        l->installEventFilter(this);
    }
    FontDialog1 = QFont(QStringLiteral("Arial"));
    FontDialog1.setPixelSize(16);
    for (QPlainTextEdit *e : {RichEdit1, RichEdit2}) {
        e->setFont(FontDialog1);
        // A bar that is there from the start keeps the wrap width the same when the text outgrows
        // the field.
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Replaces Qt's own context menu by the signal that opens PopupMenu1 below.
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        e->setToolTipDuration(3000);
        e->installEventFilter(this);
        connect(e, &QPlainTextEdit::textChanged, this, &TWandlerForm::UpdateMenus);
        connect(e, &QPlainTextEdit::selectionChanged, this, &TWandlerForm::UpdateMenus);
        connect(e, &QPlainTextEdit::undoAvailable, this, &TWandlerForm::UpdateMenus);
        connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint &pos) {
            UpdateMenus();
            // For a scroll area the position counts from the viewport, so it is mapped from there
            // and not from the field with its frame.
            PopupMenu1->exec(e->viewport()->mapToGlobal(pos));
        });
    }
    // The whole window in the fields' colours, disabled commands dimmed and framed in broken lines.
    setPalette(KwPalette(RichEdit1->palette().color(QPalette::Text), RichEdit1->palette().color(QPalette::Base)));
    // Tab follows the order of work: source text, convert button, result.
    setTabOrder(RichEdit1, Button1);
    setTabOrder(Button1, RichEdit2);
    connect(Button1, &QPushButton::clicked, this, &TWandlerForm::Button1Click);
    // The edit and save commands depend on which field has the focus, and pasting depends on the
    // clipboard, so both changes must refresh the menus.
    connect(qApp, &QApplication::focusChanged, this, &TWandlerForm::UpdateMenus);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TWandlerForm::UpdateMenus);

    // UpdateMenus is already connected and uses the actions without a null check. They must
    // therefore exist before CaptionZuweisen clears the fields, which can signal a change of text.
    MenusAnlegen();
    CaptionZuweisen();
    SchriftUndFarbenZuweisen();

    // Wanted 1200 x 900, at least 1000 x 700, both limited to the work area.
    const QRect arbeit = screen()->availableGeometry();
    // A work area of 1366 x 728 gives a minimum of 1000 x 700 and a size of 1200 x 728; with 800 x
    // 600 both are 800 x 600, so the window never demands more than the screen offers.
    const QSize minimum(std::min(1000, arbeit.width()), std::min(700, arbeit.height()));
    const QSize gewollt = QSize(std::min(1200, arbeit.width()), std::min(900, arbeit.height())).expandedTo(minimum);
    setMinimumSize(minimum);
    resize(gewollt);
    RichEdit1->setFocus();
}

TWandlerForm::~TWandlerForm()
{
    // The fields go in QWidget's destructor and still signal then (focus, text): not to this part.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    for (QPlainTextEdit *e : {RichEdit1, RichEdit2})
        e->disconnect(this);
}

void TWandlerForm::CaptionZuweisen()
{
    setWindowTitle(Tastwandler_Titel);
    QGuiApplication::setApplicationDisplayName(Tastwandler_Titel);
    Label1->setText(QStringLiteral("&Originaltext"));
    Label2->setText(QStringLiteral("Kon&vertiert"));
    Button1->setText(QStringLiteral("&Umwandeln..."));
    RichEdit1->setToolTip(QStringLiteral("Hier wird der umzuwandelnde Text eingefügt"));
    RichEdit2->setToolTip(QStringLiteral("Hier wird der umgewandelte und verdoppelte Text angezeigt"));
    RichEdit1->setAccessibleName(QStringLiteral("Originaltext"));
    RichEdit2->setAccessibleName(QStringLiteral("Konvertiert"));
    // The description is copied from the tool tip, so the tool tips have to be set first.
    RichEdit1->setAccessibleDescription(RichEdit1->toolTip());
    RichEdit2->setAccessibleDescription(RichEdit2->toolTip());
    Label1->setAccessibleName(QStringLiteral("Originaltext"));
    Label2->setAccessibleName(QStringLiteral("Konvertiert"));
    Button1->setAccessibleName(QStringLiteral("Umwandeln"));
    RichEdit1->clear();
    RichEdit2->clear();
}

void TWandlerForm::MenusAnlegen()
{
    menuBar()->setAccessibleName(QStringLiteral("Menüleiste"));
    // The slot may be a member function or a lambda. None of them takes the checked flag of
    // triggered, which Qt then drops.
    auto eintrag = [this](QMenu *menu, const QString &text, const QKeySequence &taste, auto slot) {
        QAction *a = menu->addAction(text);
        a->setShortcut(taste);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu *datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    MenuDateiOeffnen = eintrag(datei, QStringLiteral("Originaltext ö&ffnen..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                               &TWandlerForm::MenuDateiOeffnenClick);
    MenuDateiSpeichern = eintrag(datei, QStringLiteral("&Speichere Text unter..."), QKeySequence(Qt::CTRL | Qt::Key_S),
                                 &TWandlerForm::MenuDateiSpeichernClick);
    // Ends through close(), so closeEvent runs just as it does for the button in the title bar.
    MenuDateiBeenden = eintrag(datei, QStringLiteral("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4), &QWidget::close);

    QMenu *bearbeiten = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    // The edit commands name no field here; Bearbeiten looks it up when the command is triggered.
    MenuBearbeitenAllesMarkieren =
        eintrag(bearbeiten, QStringLiteral("Alles &markieren"), QKeySequence(Qt::CTRL | Qt::Key_A),
                [this] { Bearbeiten(&QPlainTextEdit::selectAll); });
    MenuBearbeitenKopieren = eintrag(bearbeiten, QStringLiteral("Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C),
                                     [this] { Bearbeiten(&QPlainTextEdit::copy); });
    MenuBearbeitenAusschneiden = eintrag(bearbeiten, QStringLiteral("Ausschneiden"), QKeySequence(Qt::CTRL | Qt::Key_X),
                                         [this] { Bearbeiten(&QPlainTextEdit::cut); });
    MenuBearbeitenEinfuegen = eintrag(bearbeiten, QStringLiteral("Einfügen"), QKeySequence(Qt::CTRL | Qt::Key_V),
                                      [this] { Bearbeiten(&QPlainTextEdit::paste); });
    MenuBearbeitenLoeschen =
        eintrag(bearbeiten, QStringLiteral("Löschen"), QKeySequence(), [this] { BearbeitenLoeschen(); });
    MenuBearbeitenRueck = eintrag(bearbeiten, QStringLiteral("Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                                  [this] { Bearbeiten(&QPlainTextEdit::undo); });

    QMenu *aktionen = menuBar()->addMenu(QStringLiteral("A&ktionen"));
    MenuAktUmwandeln = eintrag(aktionen, QStringLiteral("&Umwandeln..."), QKeySequence(Qt::CTRL | Qt::Key_U),
                               &TWandlerForm::Button1Click);
    MenuAktZeilenwechsel = eintrag(aktionen, QStringLiteral("Zeilenumbrüche aus Originaltext entfernen..."),
                                   QKeySequence(Qt::CTRL | Qt::Key_E), &TWandlerForm::MenuAktZeilenwechselClick);
    QMenu *ansicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    MenuAnsichtSchriftart =
        eintrag(ansicht, QStringLiteral("&Schriftart..."), QKeySequence(), &TWandlerForm::MenuAnsichtSchriftartClick);
    QMenu *hilfe = menuBar()->addMenu(QStringLiteral("Hilfe"));
    MenuHilfeInfo =
        eintrag(hilfe, QStringLiteral("Programm-&Info..."), QKeySequence(), &TWandlerForm::MenuHilfeInfoClick);
    for (QMenu *m : {datei, bearbeiten, aktionen, ansicht, hilfe}) {
        m->setAccessibleName(OhneAmpersand(m->title()));
        // A last refresh before the menu is seen, for states that changed without one of the
        // connected signals.
        connect(m, &QMenu::aboutToShow, this, &TWandlerForm::UpdateMenus);
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setAccessibleName(QStringLiteral("Kontextmenü"));
    // The copy has no handler of its own but triggers its twin in the menu bar. It carries no
    // shortcut either, because two actions of one window with the same keys would be ambiguous to
    // Qt. The caption is taken once, so a later change of the twin's text would not reach it.
    auto pu = [this](QAction *zwilling) {
        QAction *a = PopupMenu1->addAction(zwilling->text());
        connect(a, &QAction::triggered, zwilling, &QAction::trigger);
        return a;
    };
    PuAllesMarkieren = pu(MenuBearbeitenAllesMarkieren);
    PuKopieren = pu(MenuBearbeitenKopieren);
    PuAusschneiden = pu(MenuBearbeitenAusschneiden);
    PuEinfuegen = pu(MenuBearbeitenEinfuegen);
    PuLoeschen = pu(MenuBearbeitenLoeschen);
    PuRueck = pu(MenuBearbeitenRueck);
    PuSpeichern = pu(MenuDateiSpeichern);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TWandlerForm::UpdateMenus);
}

// Asks for the focus widget of this window, not of the application, so the field is still found
// while a context menu or dialog has the keyboard. Null when something else in the window has the
// focus, such as the button.
QPlainTextEdit *TWandlerForm::FokusFeld() const
{
    QWidget *f = focusWidget();
    return (f == RichEdit1 || f == RichEdit2) ? static_cast<QPlainTextEdit *>(f) : nullptr;
}

void TWandlerForm::UpdateMenus()
{
    // Focus and text signals still arrive while the window closes; the controls are left alone
    // from then on.
    if (IsClosing)
        return;
    const bool umwandelnS = FeldHatInhalt(RichEdit1);
    Button1->setEnabled(umwandelnS);
    MenuAktUmwandeln->setEnabled(umwandelnS);
    // Uses the count that ignores a final break: "abc" with a break after it is one line and
    // leaves the command off.
    MenuAktZeilenwechsel->setEnabled(Zeilenzahl(RichEdit1) > 1);
    const QPlainTextEdit *feld = FokusFeld();
    // With the focus outside both fields feld is null, which turns off saving and all edit
    // commands together.
    const bool textS = feld && !feld->document()->isEmpty();
    const bool auswahlS = feld && feld->textCursor().hasSelection();
    MenuDateiSpeichern->setEnabled(textS);
    MenuBearbeitenAllesMarkieren->setEnabled(textS);
    MenuBearbeitenKopieren->setEnabled(auswahlS);
    MenuBearbeitenAusschneiden->setEnabled(auswahlS);
    MenuBearbeitenLoeschen->setEnabled(auswahlS);
    // Asks for text, so a clipboard holding just an image leaves the command off.
    MenuBearbeitenEinfuegen->setEnabled(feld && !QGuiApplication::clipboard()->text().isEmpty());
    MenuBearbeitenRueck->setEnabled(feld && feld->document()->isUndoAvailable());
    // The context menu copies the states set above, so this has to stay after them, and an action
    // added to PopupMenu1 needs a pair here.
    const std::pair<QAction *, QAction *> paare[] = {{PuAllesMarkieren, MenuBearbeitenAllesMarkieren},
                                                     {PuKopieren, MenuBearbeitenKopieren},
                                                     {PuAusschneiden, MenuBearbeitenAusschneiden},
                                                     {PuEinfuegen, MenuBearbeitenEinfuegen},
                                                     {PuLoeschen, MenuBearbeitenLoeschen},
                                                     {PuRueck, MenuBearbeitenRueck},
                                                     {PuSpeichern, MenuDateiSpeichern}};
    for (const auto &[pu, zwilling] : paare)
        pu->setEnabled(zwilling->isEnabled());
}

void TWandlerForm::Bearbeiten(void (QPlainTextEdit::*aktion)())
{
    // No field in focus means nothing happens, which covers a trigger that comes before the menus
    // are refreshed.
    if (QPlainTextEdit *feld = FokusFeld())
        (feld->*aktion)();
}

void TWandlerForm::BearbeitenLoeschen()
{
    if (QPlainTextEdit *feld = FokusFeld())
        feld->textCursor().removeSelectedText();
}

QString TWandlerForm::FeldText(const QPlainTextEdit *feld)
{
    // toPlainText() would turn no-break spaces into spaces and line separators into breaks.
    const QTextDocument *doc = feld->document();
    // The raw text keeps no-break spaces and divides its blocks by U+2029.
    QString text = doc->toRawText();
    // Characters put aside by FeldSetzen are held as U+2028. Where there is none, each U+2029 is a
    // block border and can become CR LF in one pass.
    if (!text.contains(QChar::LineSeparator))
        return text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    text.clear();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin())
            text += QLatin1String("\r\n");
        // The mark sits in the character format, so the block is read fragment by fragment. Text
        // typed beside a marked separator may share its format, which is why the separators in the
        // piece are replaced and not the whole piece.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QString stueck = it.fragment().text();
            if (it.fragment().charFormat().hasProperty(AbsatzzeichenEigenschaft))
                stueck.replace(QChar::LineSeparator, QChar::ParagraphSeparator);
            text += stueck;
        }
    }
    return text;
}

// A text "a", U+2029, "b" is stored in one block as "a", a marked U+2028 and "b", and FeldText
// turns the mark back into U+2029. A U+2028 that was in the text gets no mark and stays what it
// is. Either way the undo history is lost.
void TWandlerForm::FeldSetzen(QPlainTextEdit *feld, const QString &text)
{
    // With a U+2029 in the text this just empties the field, and the pieces are inserted below.
    feld->setPlainText(text.contains(QChar::ParagraphSeparator) ? QString() : text);
    if (!text.contains(QChar::ParagraphSeparator))
        return;
    QTextDocument *doc = feld->document();
    doc->setUndoRedoEnabled(false); // as after setPlainText: nothing to undo
    QTextCursor c(doc);
    QTextCharFormat absatz;
    absatz.setProperty(AbsatzzeichenEigenschaft, true);
    qsizetype a = 0;
    // a is the start of the piece after the last separator found. Two separators in a row give an
    // empty piece between them, so neither is lost.
    for (qsizetype i; (i = text.indexOf(QChar::ParagraphSeparator, a)) >= 0; a = i + 1) {
        // The plain format is passed explicitly, since an insertion without one would take over
        // the mark of the separator before it.
        c.insertText(text.mid(a, i - a), QTextCharFormat());
        c.insertText(QString(QChar::LineSeparator), absatz);
    }
    // The rest after the last separator, empty when the text ends with one.
    c.insertText(text.mid(a), QTextCharFormat());
    doc->setUndoRedoEnabled(true);
}

void TWandlerForm::Button1Click()
{
    const auto breite = ZeilenbreiteAuswerten(
        FDialoge.Eingabe(this, QStringLiteral("Zeilenbreite eingeben"), QStringLiteral("Zeichen pro Zeile (5-999)")));
    // Nothing has been changed yet, so a width that is not accepted leaves an earlier result in
    // the right field.
    if (!breite) {
        FDialoge.Piep();
        return;
    }
    const QString titel =
        SteuerzeichenTrimmen(FDialoge.Eingabe(this, QStringLiteral("Titel eingeben"), QStringLiteral("Titel")));
    // Cancel gives the empty text as well, so it ends here just like a box left empty or one
    // holding nothing but characters the trimming removes.
    if (titel.isEmpty()) {
        FDialoge.Piep();
        return;
    }
    // No is not a cancel here: the conversion runs with either answer, and only the doubling
    // depends on it.
    const bool verdoppelnS = FDialoge.Frage(this, QStringLiteral("Sollen die Zeilen verdoppelt werden?"));
    // Cleared after the last question, so that backing out of the first two boxes costs nothing.
    RichEdit2->clear();
    RichEdit2->setFocus();
    {
        TNeuzeichnenAus aus(RichEdit2);
        QString ergebnis = ZeilenUmwandelnText(FeldText(RichEdit1), *breite, titel, verdoppelnS);
        // Leaves the right field empty and focused, without the closing sound; the guard object
        // still switches repainting on.
        if (ergebnis.isEmpty())
            return;
        FeldSetzen(RichEdit2, ergebnis);
        RichEdit2->setFont(FontDialog1);
        // The caret goes to the start so that reading begins with the first line.
        RichEdit2->moveCursor(QTextCursor::Start);
    }
    // Stands outside the block, so repainting is on again before the sound reports the result.
    FDialoge.Hinweisklang();
}

void TWandlerForm::MenuDateiOeffnenClick()
{
    const QString datei = FDialoge.Oeffnen(this);
    if (datei.isEmpty())
        return;
    RichEdit1->setFocus();
    QString text;
    // The file is read completely before the field is touched: after an error the old text is
    // still there, though the focus has already moved.
    try {
        text = LoadTextFromFile(datei);
    } catch (const ETextFileError &e) {
        FDialoge.Fehler(this, e.message());
        return;
    }
    {
        TNeuzeichnenAus aus(RichEdit1);
        // Loaded text has its special characters replaced on the way in; text typed or pasted into
        // the field does not take this path.
        FeldSetzen(RichEdit1, SonderzeichenErsetzen(std::move(text)));
        RichEdit1->setFont(FontDialog1);
        RichEdit1->moveCursor(QTextCursor::Start);
    }
    UpdateMenus();
}

void TWandlerForm::MenuDateiSpeichernClick()
{
    // Fixed before the dialog opens, so the title and the saved text belong to the same field
    // whatever happens to the focus meanwhile.
    QPlainTextEdit *feld = FokusFeld();
    if (!feld)
        return;
    const QString titel = feld->property("Tag").toInt() == 1 ? QStringLiteral("Originaltext speichern unter")
                                                             : QStringLiteral("Konvertierten Text speichern unter");
    // The dialog reports the chosen filter through this reference, and SpeichernTyp makes the file
    // type of it, so the filter decides the format here and not the suffix of the name.
    int eintrag = 1;
    const QString datei = FDialoge.Speichern(this, titel, eintrag);
    if (datei.isEmpty())
        return;
    try {
        SaveTextToFile(datei, FeldText(feld), SpeichernTyp(eintrag), RtfSchrift(FontDialog1));
    } catch (const ETextFileError &e) {
        FDialoge.Fehler(this, e.message());
    }
}

void TWandlerForm::MenuAktZeilenwechselClick()
{
    // The result replaces the source text and FeldSetzen drops the undo history, so this question
    // is the last chance to keep the line breaks.
    if (!FDialoge.Frage(this,
                        QStringLiteral("Sollen alle Zeilenwechsel im Originaltext durch Leerzeichen ersetzt werden?")))
        return;
    TNeuzeichnenAus aus(RichEdit1);
    FeldSetzen(RichEdit1, ZeilenwechselEntfernen(FeldText(RichEdit1)));
    RichEdit1->setFont(FontDialog1);
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TWandlerForm::MenuAnsichtSchriftartClick()
{
    // The dialog starts from the font in use; a refusal returns before any control has changed.
    QFont f = RichEdit1->font();
    if (!FDialoge.Schrift(this, f))
        return;
    // Set before the two calls below, which read it. The layout comes last because the heights of
    // labels and button are measured from the new font.
    FontDialog1 = f;
    RichEdit1->setFont(f);
    RichEdit2->setFont(f);
    SchriftUndFarbenZuweisen();
    SchalterEinrichten();
}

void TWandlerForm::SchriftUndFarbenZuweisen()
{
    // The window's own font is the one its dialogs take; its menus are windows of their own.
    setFont(FontDialog1);
    MenuesZuweisen(this, FontDialog1, palette().color(QPalette::WindowText), palette().color(QPalette::Window));
}

void TWandlerForm::MenuHilfeInfoClick()
{
    FDialoge.Info(this, Tastwandler_Titel,
                  windowTitle() + QStringLiteral("\nZusatzprogramm für den Tastwerk.\n"
                                                 "Es werden Zeilen eines Textes beliebig verkürzt und verdoppelt.\n\n"
                                                 "Ein Werkzeug aus dem Tastwerk-Projekt.\n"
                                                 "Fragen und Hinweise nimmt die Betreuung deiner "
                                                 "Tastwerk-Installation entgegen."));
}

void TWandlerForm::NachVorne()
{
    BringProgramToFront(this, &FWindows);
}

bool TWandlerForm::event(QEvent *event)
{
    // A second start of the converter asks through the hand-off key to come to the front.
    if (event->type() == TProgramMessageEvent::EventType()) {
        if (static_cast<TProgramMessageEvent *>(event)->Msg == WM_PROGRAM_SETFOCUS)
            NachVorne();
        // A program message with any other Msg is used up here too and does not reach the base
        // class.
        return true;
    }
    return QMainWindow::event(event);
}

void TWandlerForm::RichEditEnters(QPlainTextEdit *feld)
{
    // Speaks the caption of the label above the field, so the voice and the screen use the same
    // word.
    Tolk.Output(OhneAmpersand((feld == RichEdit1 ? Label1 : Label2)->text()), false);
}

// Watches the central widget, the fields and the labels, and passes events on except for
// Shift+Enter. Labels take no focus on a click, so the release of a mouse button on one sends the
// focus to the field with the same Tag.
bool TWandlerForm::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::Resize && obj == centralWidget() && !IsClosing && isVisible() && !isMinimized())
        SchalterEinrichten();
    if (event->type() == QEvent::FocusIn && (obj == RichEdit1 || obj == RichEdit2))
        RichEditEnters(static_cast<QPlainTextEdit *>(obj));
    else if (event->type() == QEvent::FocusOut && (obj == RichEdit1 || obj == RichEdit2))
        UpdateMenus();
    else if (event->type() == QEvent::KeyPress && (obj == RichEdit1 || obj == RichEdit2)) {
        // Shift+Enter would put a line separator into the text, which the conversion keeps as a
        // character; like the soft break of a Windows field it is a line end instead.
        const auto *taste = static_cast<QKeyEvent *>(event);
        // Key_Enter is the key of the number pad, Key_Return the main one.
        if ((taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) &&
            (taste->modifiers() & Qt::ShiftModifier)) {
            static_cast<QPlainTextEdit *>(obj)->insertPlainText(QStringLiteral("\n"));
            // Swallows the key, otherwise the field would add its own line separator after the new
            // line.
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && (obj == Label1 || obj == Label2))
        (obj->property("Tag").toInt() == 1 ? RichEdit1 : RichEdit2)->setFocus();
    return QMainWindow::eventFilter(obj, event);
}

// Places all controls by hand from the size of the central widget, without a Qt layout, so each
// change of size or font has to call it again.
void TWandlerForm::SchalterEinrichten()
{
    const QWidget *mitte = centralWidget();
    const int w = mitte->width(), h = mitte->height();
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::Window, RichEdit1->palette().color(QPalette::Base));
    const int labelHoehe = QFontMetrics(RichEdit1->font()).height();
    // 30 is three gaps of 10: left, middle and right. A width of 1200 gives fields of 585, the
    // first from 10 and the second from 605, which ends 10 before the edge.
    const int breite = (w - 30) / 2;
    // The button takes over family and size but not bold, italic or underline. A font has its size
    // in points or in pixels, and the unused one reads -1.
    QFont knopf(FontDialog1.family());
    if (FontDialog1.pointSize() > 0)
        knopf.setPointSize(FontDialog1.pointSize());
    else
        knopf.setPixelSize(FontDialog1.pixelSize());
    Button1->setFont(knopf);
    const int textHoehe = QFontMetrics(knopf).height();
    const int knopfHoehe = (textHoehe > 0 ? textHoehe : 12) + 12;
    for (QLabel *l : {Label1, Label2}) {
        l->setPalette(pal);
        l->setFont(RichEdit1->font());
    }
    Label1->setGeometry(10, 10, breite, labelHoehe);
    // bottom() is the last row inside the rectangle, hence the + 1. A label 18 high ends at 27,
    // and the fields begin at 33.
    const int oben = Label1->geometry().bottom() + 1 + 5;
    // The 20 are the gaps above and below the button. With h = 800, oben = 33 and a button of 30
    // the fields are 717 high, and the button reaches from 760 to 790.
    const int hoehe = h - oben - knopfHoehe - 20;
    RichEdit1->setGeometry(10, oben, breite, hoehe);
    RichEdit2->setFont(RichEdit1->font());
    RichEdit2->setGeometry(RichEdit1->geometry().right() + 1 + 10, oben, breite, hoehe);
    Label2->setGeometry(RichEdit2->x(), 10, breite, labelHoehe);
    // 150 wide, or wider where a large font would cut the caption.
    const int knopfBreite =
        std::max(150, QFontMetrics(knopf).horizontalAdvance(OhneAmpersand(Button1->text()) + QStringLiteral("MM")));
    Button1->setGeometry((w - knopfBreite) / 2, RichEdit1->geometry().bottom() + 1 + 10, knopfBreite, knopfHoehe);
}

void TWandlerForm::FensterEinrichten()
{
    // Centres the window with its frame inside the work area: a frame 1216 wide in an area of 1920
    // starts 352 from the left edge. A maximised window goes to the corner.
    const QRect arbeit = screen()->availableGeometry();
    if (isMaximized())
        move(arbeit.topLeft());
    else
        move(arbeit.left() + (arbeit.width() - frameGeometry().width()) / 2,
             arbeit.top() + (arbeit.height() - frameGeometry().height()) / 2);
}

void TWandlerForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The setup runs at the first show only; showing the window again must not move it back to the
    // centre.
    if (FGezeigtS)
        return;
    FGezeigtS = true;
    // The handlers for resizing do nothing while the window is hidden, so the first placement has
    // to happen here.
    SchalterEinrichten();
    FensterEinrichten();
    FontDialog1 = RichEdit1->font();
    SchriftUndFarbenZuweisen();
    // Undo must not reach back behind the state in which the user first sees the fields.
    // UpdateMenus follows so that the undo command shows this.
    RichEdit1->document()->clearUndoRedoStacks();
    RichEdit2->document()->clearUndoRedoStacks();
    UpdateMenus();
}

void TWandlerForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A hidden or minimised window has no size worth laying out for; the first show does its own
    // placement.
    if (!IsClosing && isVisible() && !isMinimized())
        SchalterEinrichten();
}

// IsClosing is set before the base class acts and is not taken back, so UpdateMenus and the resize
// handlers stay idle from here to the end of the window.
void TWandlerForm::closeEvent(QCloseEvent *event)
{
    // The clipboard stays available after the end: Qt hands it to the desktop's
    // clipboard manager when the application quits.
    IsClosing = true;
    QMainWindow::closeEvent(event);
}
