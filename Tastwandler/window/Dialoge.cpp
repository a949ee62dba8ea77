#include "Dialoge.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLayout>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeView>

#include "ISoundOutput.h"
#include "KwStil.h"

namespace {

// The learner's font and colours from the owner's window.
void Gestalten(QWidget *dialog, const QWidget *owner)
{
    const QWidget *fenster = owner ? owner->window() : nullptr;
    if (!fenster)
        return;
    dialog->setFont(fenster->font());
    dialog->setPalette(
        KwPalette(fenster->palette().color(QPalette::WindowText), fenster->palette().color(QPalette::Window)));
    dialog->setAutoFillBackground(true);
    // Qt's icons are drawn for the desktop's small fonts.
    const int h = QFontMetrics(fenster->font()).height();
    for (QToolButton *t : dialog->findChildren<QToolButton *>())
        t->setIconSize(QSize(h, h));
    for (QAbstractItemView *v : dialog->findChildren<QAbstractItemView *>())
        v->setIconSize(QSize(h * 3 / 4, h * 3 / 4));
    // Qt lets these shrink below their texts; the dialog rather scrolls (see Einpassen).
    for (QComboBox *c : dialog->findChildren<QComboBox *>())
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The file list's names, sizes and dates come in while the dialog is open: the columns follow them.
    for (QTreeView *t : dialog->findChildren<QTreeView *>())
        t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// Content larger than the screen's work area moves into a scroll area; the dialog takes the room
// the screen allows.
void Einpassen(QDialog *dialog)
{
    QLayout *inhalt = dialog->layout();
    const QScreen *bildschirm = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!inhalt || !bildschirm)
        return;
    // The file dialog's side bar keeps the width of its first names whatever their font.
    if (auto *seiten = dialog->findChild<QListView *>(QStringLiteral("sidebar")))
        seiten->setMinimumWidth(seiten->sizeHintForColumn(0) + 2 * seiten->frameWidth() +
                                seiten->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, seiten));
    // The window manager's title bar and borders are not known before the dialog is shown.
    const QSize raum = bildschirm->availableGeometry().size() - QSize(16, 48);
    inhalt->activate();
    // Every text at full length: squeezed to its minimum a field or list would cut its text.
    const QSize braucht = dialog->sizeHint().expandedTo(dialog->minimumSizeHint());
    if (braucht.width() <= raum.width() && braucht.height() <= raum.height()) {
        dialog->resize(braucht);
        return;
    }
    // The focus order as it was: moving the controls would append them in the order of the layout.
    QList<QWidget *> kette;
    for (QWidget *w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain())
        if (w->window() == dialog && w->focusPolicy() != Qt::NoFocus)
            kette << w;
    auto *rolle = new QScrollArea(dialog);
    rolle->setObjectName(QStringLiteral("Rollflaeche"));
    rolle->setFrameShape(QFrame::NoFrame);
    rolle->setFocusPolicy(Qt::NoFocus); // Tab goes from control to control, never to the scroll area
    auto *innen = new QWidget;
    innen->setLayout(inhalt); // takes the layout and its controls from the dialog
    innen->setMinimumSize(braucht);
    rolle->setWidget(innen);
    rolle->setWidgetResizable(true);
    auto *aussen = new QVBoxLayout(dialog);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(rolle);
    for (qsizetype i = 0; i + 1 < kette.size(); ++i)
        QWidget::setTabOrder(kette.at(i), kette.at(i + 1));
    const int leiste = rolle->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rolle);
    dialog->setMinimumSize(0, 0);
    dialog->resize(
        (braucht + QSize(braucht.height() > raum.height() ? leiste : 0, braucht.width() > raum.width() ? leiste : 0))
            .boundedTo(raum));
}

// Fitted when shown: what the dialog shows (a folder, a list of fonts) is set after it is built.
class TEinpasser : public QObject
{
public:
    explicit TEinpasser(QDialog *dialog) : QObject(dialog) { dialog->installEventFilter(this); }

    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            obj->removeEventFilter(this);
            Einpassen(static_cast<QDialog *>(obj));
        }
        return false;
    }
};

} // namespace

QStringList OeffnenFilter()
{
    return {QStringLiteral("Rich Text Format (*.RTF)"), QStringLiteral("Textdokument (*.TXT)"),
            QStringLiteral("Alle Dokumente (*.RTF *.TXT)"), QStringLiteral("Alle Dateien (*)")};
}

QStringList SpeichernFilter()
{
    return {QStringLiteral("Rich Text Format (*.RTF)"), QStringLiteral("Textdokument (*.TXT)"),
            QStringLiteral("UTF-8-Textdokument (*.TXT)"), QStringLiteral("Unicode-Textdokument (*.TXT)")};
}

int SpeichernEintrag(const QString &filter)
{
    const QStringList filter1 = SpeichernFilter();
    const qsizetype genau = filter1.indexOf(filter);
    if (genau >= 0)
        return int(genau) + 1;
    const QString name = filter.section(QStringLiteral(" ("), 0, 0).trimmed();
    for (qsizetype i = 0; i < filter1.size(); ++i)
        if (!name.isEmpty() && filter1.at(i).section(QStringLiteral(" ("), 0, 0) == name)
            return int(i) + 1;
    return 0;
}

TFileTextType SpeichernTyp(int eintrag)
{
    return eintrag == 1 ? fttRtf : eintrag == 2 ? fttAnsi : eintrag == 3 ? fttUtf8 : fttUnicode;
}

QString SpeichernEndung(int eintrag)
{
    return eintrag == 1 ? QStringLiteral("rtf") : QStringLiteral("txt");
}

std::unique_ptr<QFileDialog> NeuerOeffnenDialog(QWidget *owner)
{
    auto d = std::make_unique<QFileDialog>(owner, QStringLiteral("Originaltext öffnen"));
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    d->setNameFilters(OeffnenFilter());
    d->selectNameFilter(OeffnenFilter().at(2));
    d->setDefaultSuffix(QStringLiteral("RTF"));
    Gestalten(d.get(), owner);
    new TEinpasser(d.get());
    return d;
}

std::unique_ptr<QFileDialog> NeuerSpeichernDialog(QWidget *owner, const QString &titel)
{
    auto d = std::make_unique<QFileDialog>(owner, titel);
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    d->setNameFilters(SpeichernFilter());
    d->selectNameFilter(SpeichernFilter().at(0));
    // A name typed without suffix gets the one of the chosen type; a typed suffix stays.
    d->setDefaultSuffix(SpeichernEndung(1));
    QFileDialog *dialog = d.get();
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString &filter) {
        dialog->setDefaultSuffix(SpeichernEndung(SpeichernEintrag(filter)));
    });
    Gestalten(dialog, owner);
    new TEinpasser(dialog);
    return d;
}

std::unique_ptr<QFontDialog> NeuerSchriftDialog(QWidget *owner, const QFont &font)
{
    // The dialog finds the style by its name; without one it may take the family's first style
    // (for DejaVu Sans "Oblique"), and OK would give an italic font nobody chose.
    QFont start = font;
    if (start.styleName().isEmpty())
        start.setStyleName(QFontInfo(font).styleName());
    auto d = std::make_unique<QFontDialog>(start, owner);
    d->setOption(QFontDialog::DontUseNativeDialog);
    Gestalten(d.get(), owner);
    new TEinpasser(d.get());
    return d;
}

std::unique_ptr<QInputDialog> NeueEingabe(QWidget *owner, const QString &titel, const QString &prompt)
{
    auto d = std::make_unique<QInputDialog>(owner);
    d->setWindowTitle(titel);
    d->setInputMode(QInputDialog::TextInput);
    d->setLabelText(prompt);
    Gestalten(d.get(), owner);
    new TEinpasser(d.get());
    return d;
}

std::unique_ptr<QMessageBox> NeueWandlerMeldung(QWidget *owner, int icon, const QString &titel, const QString &text)
{
    const auto art = QMessageBox::Icon(icon);
    auto d = std::make_unique<QMessageBox>(
        art, titel, text, art == QMessageBox::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    Gestalten(d.get(), owner);
    return d;
}

QString TQtDialoge::Oeffnen(QWidget *owner)
{
    const auto d = NeuerOeffnenDialog(owner);
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return {};
    return d->selectedFiles().first();
}

QString TQtDialoge::Speichern(QWidget *owner, const QString &titel, int &eintrag)
{
    const auto d = NeuerSpeichernDialog(owner, titel);
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return {};
    eintrag = SpeichernEintrag(d->selectedNameFilter());
    return d->selectedFiles().first();
}

QString TQtDialoge::Eingabe(QWidget *owner, const QString &titel, const QString &prompt)
{
    const auto d = NeueEingabe(owner, titel, prompt);
    return d->exec() == QDialog::Accepted ? d->textValue() : QString();
}

bool TQtDialoge::Frage(QWidget *owner, const QString &text)
{
    const auto d = NeueWandlerMeldung(owner, QMessageBox::Question, owner ? owner->windowTitle() : QString(), text);
    return d->exec() == QMessageBox::Yes;
}

bool TQtDialoge::Schrift(QWidget *owner, QFont &font)
{
    const auto d = NeuerSchriftDialog(owner, font);
    if (d->exec() != QDialog::Accepted)
        return false;
    font = d->selectedFont();
    return true;
}

void TQtDialoge::Info(QWidget *owner, const QString &titel, const QString &text)
{
    NeueWandlerMeldung(owner, QMessageBox::Information, titel, text)->exec();
}

void TQtDialoge::Fehler(QWidget *owner, const QString &text)
{
    NeueWandlerMeldung(owner, QMessageBox::Critical, owner ? owner->windowTitle() : QString(), text)->exec();
}

void TQtDialoge::Piep()
{
    if (FTon)
        FTon->Beep();
    else
        QApplication::beep();
}

void TQtDialoge::Hinweisklang()
{
    if (FTon)
        FTon->SystemSound(QStringLiteral("SystemAsterisk"));
}
