/*
 * Runs the options dialog: SetEinstellungen puts a settings record into the widgets and
 * GetEinstellungen reads it back, so between the two calls the widgets hold the state. Row numbers
 * in the voice list are also indexes into StimmenSl, so the two must change together. A voice test
 * goes through Lv2StimmenClick, which prepares FSpeech and leaves the speaking to Timer1Speak; a
 * change of volume or rate gets there by way of Timer1Sprechen. FokusWechsel switches InStimmenS,
 * which keeps list signals from starting a test while the focus is elsewhere. Settings belong in
 * before the dialog is shown, because showEvent derives the enabled states from them.
 */
#include "OptionenDlgC.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "KwFontMetrics.h"
#include "KwShell.h"
#include "KwSpeech.h"
#include "KwUpDown.h"

namespace {

// One column without root decoration makes the tree look like a flat list. NoEditTriggers stops
// renaming but leaves the check boxes of the rows usable.
QTreeWidget *NeueListe(QWidget *parent)
{
    auto *lv = new QTreeWidget(parent);
    lv->setColumnCount(1);
    lv->setRootIsDecorated(false);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->header()->setDefaultAlignment(Qt::AlignCenter);
    lv->header()->setSectionsMovable(false);
    return lv;
}

// The index is the row in Lv1Sounds and the place in SoundsArr, so the order must match that
// array. An entry left out would be null and show as an empty row.
const char *const SoundZeilen[SoundCount] = {"Sound: Neue Zeile", "Sound: Falsche Eingabe", "Sound: Richtige Eingabe",
                                             "Sound: Training fertig", "Sound: Tippen"};

} // namespace

// Creates and connects the widgets but gives them no geometry; that follows in showEvent, once the
// fonts are set.
TOptionenDlg::TOptionenDlg(QWidget *owner, TTolkSRD &appTolk, const TSpeechPlatform &platform, const TAnzeigeStil &stil,
                           const TTimerFabrik &timerMachen)
    : QDialog(owner), FAppTolk(appTolk), FStil(stil)
{
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    for (QCheckBox **cb : {&Cb1ModusUeberschreiben, &Cb8TextVerschwinden, &Cb2Korrektur, &Cb3GrossKlein, &Cb4Cursor,
                           &Cb5Protokoll, &Cb6Mp3Text, &Cb9FehlerErklaeren, &Cb7SoundsWiedergeben})
        *cb = new QCheckBox(this);
    Lv1Sounds = NeueListe(this);
    for (int i = 0; i < SoundCount; ++i) {
        auto *item = new QTreeWidgetItem(Lv1Sounds);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    Rg1Sapi = new QGroupBox(this);
    Rg1SapiGruppe = new QButtonGroup(this);
    auto *rgLayout = new QVBoxLayout(Rg1Sapi);
    for (int i = 0; i < 3; ++i) {
        auto *rb = new QRadioButton(Rg1Sapi);
        // GetEinstellungen turns the ids 0, 1 and 2 back into sapiEin, sapiBedarf and sapiAus, and
        // SetEinstellungen finds the button by int(e.Sapi), so ids and enum values must agree.
        Rg1SapiGruppe->addButton(rb, i);
        rgLayout->addWidget(rb);
    }
    Lv2Stimmen = new QListWidget(this);
    Lv2Stimmen->setSelectionMode(QAbstractItemView::SingleSelection);
    Lv2Stimmen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lv2Stimmen->setUniformItemSizes(true); // thousands of voices
    Le1VolumeLabel = new QLabel(this);
    Le2RateLabel = new QLabel(this);
    Le1Volume = new QLineEdit(this);
    Le2Rate = new QLineEdit(this);
    Ud1Volume = new TUpDown(5, 100, 5, 100, this);
    Ud2Rate = new TUpDown(-10, 10, 1, 0, this);
    int tag = 1;
    for (QLineEdit *le : {Le1Volume, Le2Rate}) {
        le->setReadOnly(true);
        // Three characters are just enough for the longest values, "100" and "-10". A line edit
        // cuts longer text, so wider limits need a larger number here.
        le->setMaxLength(3);
        le->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        le->setProperty("Tag", tag++);
        le->installEventFilter(this);
        le->setContextMenuPolicy(Qt::CustomContextMenu);
        // PopupMenu1 is created only further down; the lambda reads the member when a menu is
        // requested, not now.
        connect(le, &QWidget::customContextMenuRequested, this,
                [this, le](const QPoint &p) { PopupMenu1->popup(le->mapToGlobal(p)); });
    }
    Ud1Volume->SetAssociate(Le1Volume);
    Ud2Rate->SetAssociate(Le2Rate);
    Le1VolumeLabel->setBuddy(Le1Volume);
    Le2RateLabel->setBuddy(Le2Rate);
    Le1VolumeLabel->installEventFilter(this);
    Le2RateLabel->installEventFilter(this);
    PopupMenu1 = new QMenu(this);
    PuStimmentest = PopupMenu1->addAction(QString());
    PuStimmentest->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // With the widget context Ctrl+S works only where the action has been added, hence the
    // addAction calls on both edits.
    PuStimmentest->setShortcutContext(Qt::WidgetShortcut);
    Le1Volume->addAction(PuStimmentest);
    Le2Rate->addAction(PuStimmentest);
    connect(PuStimmentest, &QAction::triggered, this, [this] { Lv2StimmenClick(false); });

    Btn1Reset = new QPushButton(this);
    Btn2OK = new QPushButton(this);
    Btn3Abbrechen = new QPushButton(this);
    // Push buttons in a dialog are auto-default, so a focused one would take over as default
    // button. Switching that off here leaves the role with OK.
    Btn1Reset->setAutoDefault(false);
    Btn3Abbrechen->setAutoDefault(false);
    Btn2OK->setDefault(true);
    connect(Btn1Reset, &QPushButton::clicked, this, &TOptionenDlg::Btn1ResetClick);
    connect(Btn2OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn3Abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    Timer1Speak = timerMachen(100, [this] { Timer1SpeakTimer(); });
    Timer1Sprechen = timerMachen(1, [this] { Timer1SprechenTimer(); });

    // The clicked signal comes from the user, not from setChecked. Code that ticks these boxes
    // must therefore call the two handlers itself, as showEvent and Btn1ResetClick do.
    connect(Cb1ModusUeberschreiben, &QCheckBox::clicked, this, &TOptionenDlg::Cb1ModusUeberschreibenClick);
    connect(Cb7SoundsWiedergeben, &QCheckBox::clicked, this, &TOptionenDlg::Cb7SoundsWiedergebenClick);
    // A change of choice toggles two buttons, the old one off and the new one on; acting on the
    // checked one gives a single run. Unlike clicked, the signal also comes when SetEinstellungen
    // checks a button.
    connect(Rg1SapiGruppe, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            Rg1SapiClick();
    });
    connect(Lv2Stimmen, &QListWidget::itemSelectionChanged, this, &TOptionenDlg::Lv2StimmenAuswahl);
    connect(Lv2Stimmen, &QListWidget::itemClicked, this, [this] { Lv2StimmenClick(true); });
    for (TUpDown *ud : {Ud1Volume, Ud2Rate})
        connect(ud, &TUpDown::Changing, this, [this] {
            // Changing is announced while SetPosition is still at work. The timer puts the test
            // off until that call is over, so Position() then gives the new value.
            if (StimmenRow() >= 0)
                Timer1Sprechen->Start();
        });
    // The application-wide signal names both the widget left and the one entered, which lets one
    // handler deal with lists, edits and radio buttons.
    connect(qApp, &QApplication::focusChanged, this, &TOptionenDlg::FokusWechsel);

    CaptionZuweisen();
    QWidget *order[] = {Cb1ModusUeberschreiben,
                        Cb8TextVerschwinden,
                        Cb2Korrektur,
                        Cb3GrossKlein,
                        Cb4Cursor,
                        Cb5Protokoll,
                        Cb6Mp3Text,
                        Cb9FehlerErklaeren,
                        Cb7SoundsWiedergeben,
                        Lv1Sounds,
                        Rg1SapiGruppe->button(0),
                        Rg1SapiGruppe->button(1),
                        Rg1SapiGruppe->button(2),
                        Lv2Stimmen,
                        Le1Volume,
                        Ud1Volume,
                        Le2Rate,
                        Ud2Rate,
                        Btn1Reset,
                        Btn2OK,
                        Btn3Abbrechen};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    InStimmenS = false;
    // FSpeech is null up to here, and the focus, timer and voice handlers connected above
    // dereference it, so nothing earlier in the constructor may set them off.
    FSpeech = std::make_unique<TSpeech>(false, platform);
}

TOptionenDlg::~TOptionenDlg()
{
    // Destroying the child widgets can still move the focus. Without the disconnect FokusWechsel
    // could then run on a dialog whose FSpeech is already gone.
    disconnect(qApp, nullptr, this, nullptr);
    FSpeech->Stop();
}

// Needs all widgets and the sound rows to exist, since it reads the limits from the arrow controls
// and fills rows by index. Accessible names are the captions without their ampersands.
void TOptionenDlg::CaptionZuweisen()
{
    setWindowTitle(QStringLiteral("Optionen einstellen"));
    // The letters marked with an ampersand differ throughout the dialog, buttons and labels
    // included. A letter used twice would make its Alt shortcut ambiguous, so check them all
    // before changing a caption.
    const std::pair<QCheckBox *, const char *> checks[] = {{Cb1ModusUeberschreiben, "Vorlage &überschreiben"},
                                                           {Cb8TextVerschwinden, "&Verstecke Vorlage beim Nachtippen"},
                                                           {Cb2Korrektur, "K&orrekturmöglichkeit"},
                                                           {Cb3GrossKlein, "&Groß-/Kleinschreibung beachten"},
                                                           {Cb4Cursor, "Text&cursor groß"},
                                                           {Cb5Protokoll, "&Protokollierung"},
                                                           {Cb6Mp3Text, "Audio&texte wiedergeben"},
                                                           {Cb9FehlerErklaeren, "&Fehler erklären"},
                                                           {Cb7SoundsWiedergeben, "&Sounds wiedergeben"}};
    for (const auto &[cb, text] : checks) {
        cb->setText(QString::fromUtf8(text));
        cb->setAccessibleName(RemoveAmpersands(cb->text()));
    }
    Lv1Sounds->setHeaderLabels({QStringLiteral("Sounds")});
    Lv1Sounds->setAccessibleName(QStringLiteral("Sounds"));
    for (int i = 0; i < SoundCount; ++i)
        Lv1Sounds->topLevelItem(i)->setText(0, QString::fromUtf8(SoundZeilen[i]));
    Rg1Sapi->setTitle(QStringLiteral("Sprach&unterstützung"));
    Rg1Sapi->setAccessibleName(RemoveAmpersands(Rg1Sapi->title()));
    const QString items[] = {QStringLiteral("Ein"), QStringLiteral("Bei Bedarf"), QStringLiteral("Keine")};
    for (int i = 0; i < 3; ++i) {
        Rg1SapiGruppe->button(i)->setText(items[i]);
        Rg1SapiGruppe->button(i)->setAccessibleName(items[i]);
    }
    Lv2Stimmen->setAccessibleName(QStringLiteral("Stimmen"));
    Le1VolumeLabel->setText(QStringLiteral("&Lautstärke (%1-%2):").arg(Ud1Volume->Min()).arg(Ud1Volume->Max()));
    // The plus sign is part of the text: limits of -10 and 10 give "(-10-+10):".
    Le2RateLabel->setText(QStringLiteral("G&eschwindigkeit (%1-+%2):").arg(Ud2Rate->Min()).arg(Ud2Rate->Max()));
    Le1Volume->setAccessibleName(RemoveAmpersands(Le1VolumeLabel->text()));
    Le2Rate->setAccessibleName(RemoveAmpersands(Le2RateLabel->text()));
    Ud1Volume->setAccessibleName(QStringLiteral("Lautstärke ändern"));
    Ud2Rate->setAccessibleName(QStringLiteral("Geschwindigkeit ändern"));
    PuStimmentest->setText(QStringLiteral("&Stimmentest wiedergeben"));
    Btn1Reset->setText(QStringLiteral("Standa&rd"));
    Btn2OK->setText(QStringLiteral("O&K"));
    Btn3Abbrechen->setText(QStringLiteral("&Abbrechen"));
    for (QPushButton *b : {Btn1Reset, Btn2OK, Btn3Abbrechen})
        b->setAccessibleName(RemoveAmpersands(b->text()));
}

void TOptionenDlg::StimmenEinlesen()
{
    // Clearing a list with a selected row would signal a selection change, and Lv2StimmenAuswahl
    // would take that for the learner's choice. The selection is lost here; the caller has to
    // restore it.
    const QSignalBlocker blocker(Lv2Stimmen);
    StimmenSl = FSpeech->Tokens();
    Lv2Stimmen->clear();
    Lv2Stimmen->addItems(StimmenSl);
}

// The voices are read first because StimmeAuswaehlen looks the stored name up in StimmenSl.
void TOptionenDlg::SetEinstellungen(const TEinstellungen &e)
{
    StimmenEinlesen();
    Cb1ModusUeberschreiben->setChecked(e.Modus == mUeberschreiben);
    Cb8TextVerschwinden->setChecked(e.TextVerschwindenS);
    Cb2Korrektur->setChecked(e.KorrekturS);
    Cb3GrossKlein->setChecked(e.GrossKleinS);
    Cb4Cursor->setChecked(e.BigCursorS);
    Cb5Protokoll->setChecked(e.ProtokollS);
    Cb6Mp3Text->setChecked(e.Mp3TextS);
    Cb9FehlerErklaeren->setChecked(e.FehlerErklaerenS);
    Cb7SoundsWiedergeben->setChecked(e.SoundsWiedergebenS);
    // An id without a button gives null, and the group then keeps its present choice.
    if (QAbstractButton *rb = Rg1SapiGruppe->button(int(e.Sapi)))
        rb->setChecked(true);
    for (int i = 0; i < SoundCount; ++i)
        Lv1Sounds->topLevelItem(i)->setCheckState(0, e.SoundsArr[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
    {
        // Unblocked, each new position would emit Changing and could start a voice test just by
        // loading the settings.
        const QSignalBlocker b1(Ud1Volume), b2(Ud2Rate);
        Ud1Volume->SetPosition(e.VoiceVolume);
        Ud2Rate->SetPosition(e.VoiceRate);
    }
    StimmeAuswaehlen(e.Stimme);
    FGesuchteStimme.clear();
    // Each load gets its own number. A callback registered by an earlier load finds a different
    // FListenGen and does nothing, so it cannot bring back an outdated voice.
    const int gen = ++FListenGen;
    if (FSpeech->VoicesListed())
        return;
    // A voice service may still be listing its voices: the stored voice is kept until they are all there.
    if (StimmenRow() < 0)
        FGesuchteStimme = e.Stimme;
    // The callback may come after the dialog has been destroyed; the QPointer is null then.
    FSpeech->WhenVoicesListed([dlg = QPointer<TOptionenDlg>(this), gen] {
        if (dlg && gen == dlg->FListenGen)
            dlg->StimmenVollstaendig();
    });
}

// Ignores case and takes the first match. An empty or unknown name leaves no row selected, which
// StimmenRow reports as -1.
void TOptionenDlg::StimmeAuswaehlen(const QString &stimme)
{
    const QSignalBlocker blocker(Lv2Stimmen); // no voice test, and no choice of the learner's
    int i = -1;
    for (int k = 0; !stimme.isEmpty() && k < StimmenSl.size() && i < 0; ++k)
        if (StimmenSl.at(k).compare(stimme, Qt::CaseInsensitive) == 0)
            i = k;
    if (i < 0) {
        Lv2Stimmen->clearSelection();
        Lv2Stimmen->setCurrentItem(nullptr);
        return;
    }
    QListWidgetItem *item = Lv2Stimmen->item(i);
    Lv2Stimmen->setCurrentItem(item);
    item->setSelected(true);
    Lv2Stimmen->scrollToItem(item);
}

void TOptionenDlg::Lv2StimmenAuswahl()
{
    // Once this is empty, StimmenVollstaendig no longer replaces the row the learner picked.
    FGesuchteStimme.clear(); // the learner's own choice
    Lv2StimmenClick(true);
}

void TOptionenDlg::StimmenVollstaendig()
{
    StimmenErgaenzen(FSpeech->Tokens());
    // The exchange empties FGesuchteStimme whether or not the voice turns up, so the waiting ends
    // here. An unknown voice leaves no row chosen.
    if (!FGesuchteStimme.isEmpty())
        StimmeAuswaehlen(std::exchange(FGesuchteStimme, QString()));
    // StimmeAuswaehlen blocks the list's signals, so the enabled state of volume and rate has to
    // be renewed by hand.
    Rg1SapiClick();
}

// The rows already listed keep their items, so the current row, the selection and the place a
// screen reader is at stay where they are; the new voices come in as whole blocks.
void TOptionenDlg::StimmenErgaenzen(const QStringList &neu)
{
    const QSignalBlocker blocker(Lv2Stimmen);
    // Checks that the old entries all occur in the new list in the same order. Old A, C against
    // new A, B, C, D takes k to 2, so nothing is missing and rows need only be inserted.
    qsizetype k = 0;
    for (qsizetype i = 0; i < neu.size() && k < StimmenSl.size(); ++i)
        if (neu.at(i) == StimmenSl.at(k))
            ++k;
    if (k < StimmenSl.size()) { // an entry went away: listed anew, the chosen voice by its name
        const int row = StimmenRow();
        const QString gewaehlt = row >= 0 ? StimmenSl.at(row) : QString();
        StimmenSl = neu;
        Lv2Stimmen->clear();
        Lv2Stimmen->addItems(StimmenSl);
        StimmeAuswaehlen(gewaehlt);
        return;
    }
    // Walks both lists again, i in the new one and k in the old. Rows before i already match the
    // new list, so i is also the row to insert at.
    k = 0;
    for (qsizetype i = 0; i < neu.size();) {
        if (k < StimmenSl.size() && neu.at(i) == StimmenSl.at(k)) {
            ++i;
            ++k;
            continue;
        }
        qsizetype bis = i;
        // Collects new entries up to the next old one. With old A, C and new A, B, C, D it inserts
        // B at row 1, passes C, then inserts D at row 3.
        while (bis < neu.size() && !(k < StimmenSl.size() && neu.at(bis) == StimmenSl.at(k)))
            ++bis;
        Lv2Stimmen->insertItems(int(i), neu.mid(i, bis - i));
        i = bis;
    }
    StimmenSl = neu;
}

// Reads boxes and positions even where the widget is disabled, so a choice that does not apply at
// the moment is kept.
TEinstellungen TOptionenDlg::GetEinstellungen() const
{
    TEinstellungen e;
    e.Modus = Cb1ModusUeberschreiben->isChecked() ? mUeberschreiben : mNachtippen;
    e.TextVerschwindenS = Cb8TextVerschwinden->isChecked();
    e.KorrekturS = Cb2Korrektur->isChecked();
    e.GrossKleinS = Cb3GrossKlein->isChecked();
    e.BigCursorS = Cb4Cursor->isChecked();
    e.ProtokollS = Cb5Protokoll->isChecked();
    e.Mp3TextS = Cb6Mp3Text->isChecked();
    e.FehlerErklaerenS = Cb9FehlerErklaeren->isChecked();
    e.SoundsWiedergebenS = Cb7SoundsWiedergeben->isChecked();
    for (int i = 0; i < SoundCount; ++i)
        e.SoundsArr[std::size_t(i)] = Lv1Sounds->topLevelItem(i)->checkState(0) == Qt::Checked;
    const int sapi = Rg1SapiGruppe->checkedId();
    // With no button checked the id is -1, which counts as sapiEin.
    e.Sapi = sapi == 1 ? sapiBedarf : sapi == 2 ? sapiAus : sapiEin;
    const int row = StimmenRow();
    // Without a selected row this gives the stored voice while the list is still incomplete, and
    // an empty name otherwise.
    e.Stimme = row >= 0 && row < StimmenSl.size() ? StimmenSl.at(row) : FGesuchteStimme;
    e.VoiceVolume = Ud1Volume->Position();
    e.VoiceRate = Ud2Rate->Position();
    return e;
}

// Goes by the selection and not by the current row, because a list can have a current row that
// nobody has selected.
int TOptionenDlg::StimmenRow() const
{
    const QList<QListWidgetItem *> sel = Lv2Stimmen->selectedItems();
    return sel.isEmpty() ? -1 : Lv2Stimmen->row(sel.first());
}

void TOptionenDlg::Cb1ModusUeberschreibenClick()
{
    Cb8TextVerschwinden->setEnabled(!Cb1ModusUeberschreiben->isChecked());
}

void TOptionenDlg::Cb7SoundsWiedergebenClick()
{
    Lv1Sounds->setEnabled(Cb7SoundsWiedergeben->isChecked());
}

void TOptionenDlg::Rg1SapiClick()
{
    const bool stimmen = Rg1SapiGruppe->checkedId() != 2;
    Lv2Stimmen->setEnabled(stimmen);
    // The first row is the screen reader, which takes neither volume nor rate; a stored voice
    // still to be listed takes both.
    const int row = StimmenRow();
    // With speech on, row 0 turns the four controls off and row 3 turns them on. Row -1 turns them
    // on only while a stored voice is awaited.
    const bool werte = stimmen && (row > 0 || (row < 0 && !FGesuchteStimme.isEmpty()));
    for (QWidget *w : std::initializer_list<QWidget *>{Le1Volume, Ud1Volume, Le2Rate, Ud2Rate})
        w->setEnabled(werte);
}

void TOptionenDlg::ErsteSoundZeile()
{
    QTreeWidgetItem *first = Lv1Sounds->topLevelItem(0);
    Lv1Sounds->setCurrentItem(first);
    first->setSelected(true);
    Lv1Sounds->scrollToItem(first);
}

// Fonts and geometry are settled before the base class handles the event. The three handlers at
// the end bring the enabled states in line with values set in code.
void TOptionenDlg::showEvent(QShowEvent *event)
{
    SchriftartZuweisen();
    QDialog::showEvent(event);
    ErsteSoundZeile();
    Cb1ModusUeberschreiben->setFocus();
    Cb1ModusUeberschreibenClick();
    Cb7SoundsWiedergebenClick();
    Rg1SapiClick();
}

void TOptionenDlg::Btn1ResetClick()
{
    // If the focus was in the voice list or an edit, moving it runs FokusWechsel, which stops the
    // speech before the values change.
    Btn1Reset->setFocus();
    TEinstellungen e;
    EinstellungenVorgaben(e);
    SetEinstellungen(e);
    Cb7SoundsWiedergebenClick();
    Cb1ModusUeberschreibenClick();
    ErsteSoundZeile();
    Cb1ModusUeberschreiben->setFocus();
}

void TOptionenDlg::Lv2StimmenClick(bool vonListeS)
{
    // Selection and click signals end here while the focus is outside the list. Callers passing
    // false, the menu action and Timer1SprechenTimer, get past this check.
    if (vonListeS && !InStimmenS)
        return;
    Rg1SapiClick();
    FSpeech->Stop();
    FAppTolk.Stop();
    const int row = StimmenRow();
    if (row < 0)
        return;
    const QString caption = Lv2Stimmen->item(row)->text();
    // The token is looked up by its description and switched only when another voice was chosen; a
    // change of volume or rate keeps it.
    if (FSpeech->TokenDescription() != caption)
        FSpeech->SetTokenNrIndex(FSpeech->FindDescriptionInTokensNrIndex(caption));
    FSpeech->SetVolume(Ud1Volume->Position());
    FSpeech->SetRate(Ud2Rate->Position());
    // Voice, volume and rate are set by now. Calls in quick succession can thus end in a single
    // sample, spoken with the last values.
    Timer1Speak->Start();
}

void TOptionenDlg::Timer1SpeakTimer()
{
    // Stopping first makes the timer act once per start; the sample text is the voice's own
    // description.
    Timer1Speak->Stop();
    if (FSpeech->TokenNrIndex().Nr == 0)
        FAppTolk.Stop();
    FSpeech->Speak(FSpeech->TokenDescription(), true);
}

void TOptionenDlg::Timer1SprechenTimer()
{
    Timer1Sprechen->Stop();
    InStimmenS = false;
    FSpeech->Stop();
    // The argument false is needed because InStimmenS has just been cleared and the list check
    // would end the call.
    Lv2StimmenClick(false);
}

// Either pointer may be null, for instance when the focus leaves the application. What was left is
// finished first, then what was entered is announced, so a move from list to edit does both.
void TOptionenDlg::FokusWechsel(QWidget *alt, QWidget *neu)
{
    if (alt == Lv2Stimmen) {
        InStimmenS = false;
        FSpeech->Stop();
    } else if (alt == Le1Volume || alt == Le2Rate) {
        InStimmenS = false;
        FSpeech->Stop();
        auto *le = static_cast<QLineEdit *>(alt);
        le->setText(QString::number((le == Le1Volume ? Ud1Volume : Ud2Rate)->Position()));
    }
    const auto imRadio = [this](QWidget *w) {
        auto *b = qobject_cast<QAbstractButton *>(w);
        // A button outside the group has the id -1, so check boxes and push buttons do not count.
        return b && Rg1SapiGruppe->id(b) >= 0;
    };
    // A screen reader that follows the focus (Orca) says the control's name and range itself;
    // it is told only what it does not say.
    const bool namenS =
        (neu == Le1Volume || neu == Le2Rate || neu == Lv2Stimmen || imRadio(neu)) && !FAppTolk.ReadsFocus();
    if (neu == Le1Volume || neu == Le2Rate) {
        if (namenS)
            FAppTolk.Output(neu == Le1Volume ? QStringLiteral("Lautstärke 5 bis 100")
                                             : QStringLiteral("Geschwindigkeit -10 bis +10"),
                            false);
        else
            FAppTolk.Output(QString::number((neu == Le1Volume ? Ud1Volume : Ud2Rate)->Position()), false);
    } else if (imRadio(neu) && !imRadio(alt)) {
        if (namenS)
            FAppTolk.Output(RemoveAmpersands(Rg1Sapi->title()), false);
        // Tabbing into the group lands on the chosen item.
        QAbstractButton *chosen = Rg1SapiGruppe->checkedButton();
        // This setFocus calls FokusWechsel again, now with a radio button as the old widget, so
        // the group title is not spoken twice.
        if (chosen && chosen != neu)
            chosen->setFocus(Qt::TabFocusReason);
    } else if (neu == Lv2Stimmen) {
        if (namenS)
            FAppTolk.Output(QStringLiteral("Stimmen"), false);
        // Must be set before the call, which would otherwise return at once. Entering the list
        // thus plays the selected voice.
        InStimmenS = true;
        Lv2StimmenClick(true);
    }
}

bool TOptionenDlg::eventFilter(QObject *watched, QEvent *event)
{
    // A label's buddy reacts only to the shortcut letter, so a mouse click on the label is turned
    // into focus here.
    if ((watched == Le1VolumeLabel || watched == Le2RateLabel) && event->type() == QEvent::MouseButtonPress) {
        (watched == Le1VolumeLabel ? Le1Volume : Le2Rate)->setFocus(Qt::MouseFocusReason);
        return true;
    }
    if ((watched == Le1Volume || watched == Le2Rate) && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        TUpDown *ud = watched == Le1Volume ? Ud1Volume : Ud2Rate;
        // Combinations such as Ctrl+S pass through untouched. The keypad flag is let in so that
        // arrow keys on the number pad work too.
        if (ke->modifiers() != Qt::NoModifier && ke->modifiers() != Qt::KeypadModifier)
            return false;
        switch (ke->key()) {
        case Qt::Key_Up:
            // SetPosition clamps, so no check is needed here: volume 100 plus 5 asks for 105 and
            // stays at 100. The page keys move two steps, 10 for volume and 2 for rate.
            ud->SetPosition(ud->Position() + ud->Increment());
            return true;
        case Qt::Key_Down:
            ud->SetPosition(ud->Position() - ud->Increment());
            return true;
        case Qt::Key_PageUp:
            ud->SetPosition(ud->Position() + 2 * ud->Increment());
            return true;
        case Qt::Key_PageDown:
            ud->SetPosition(ud->Position() - 2 * ud->Increment());
            return true;
        // End goes to the lowest value and Home to the highest.
        case Qt::Key_End:
            ud->SetPosition(ud->Min());
            return true;
        case Qt::Key_Home:
            ud->SetPosition(ud->Max());
            return true;
        default:
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TOptionenDlg::done(int r)
{
    // Accept and reject both end here. The timers stop before the speech, so neither can start a
    // new sample once the dialog has closed.
    Timer1Speak->Stop();
    Timer1Sprechen->Stop();
    FSpeech->Stop();
    QDialog::done(r);
}

void TOptionenDlg::SchriftartZuweisen()
{
    // The style comes first because SchalterEinrichten measures text in the fonts the widgets have
    // at that moment.
    StilZuweisen(this, FStil);
    SchalterEinrichten();
}
