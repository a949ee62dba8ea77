// Exploring the keyboard: while it is on, every key the learner presses anywhere in the
// program is named with its finger and row, and nothing else happens with it.
#include "Haupt.h"

#include "KwSpeech.h"
#include "MemoFeld.h"
#include "TastaturErkundenC.h"
#include "TolkSRD.h"
#include "VorlageC.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>

namespace {

// Takes every key before shortcuts, menus and the text fields see it.
class TErkundenFilter : public QObject
{
  public:
    explicit TErkundenFilter(TForm1 &fenster) : FFenster(fenster) {}

  protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            e->accept(); // no shortcut acts: the key press follows instead
            return true;
        case QEvent::KeyPress:
            FFenster.ErkundenTaste(static_cast<QKeyEvent *>(e));
            return true;
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
        }
    }

  private:
    TForm1 &FFenster;
};

TTaste::TSeite Seite(const QKeyEvent &e)
{
#ifdef Q_OS_LINUX
    // X keysyms of the left and right shift and control keys.
    switch (e.nativeVirtualKey()) {
    case 0xffe1:
    case 0xffe3:
        return TTaste::Links;
    case 0xffe2:
    case 0xffe4:
        return TTaste::Rechts;
    default:
        break;
    }
#else
    Q_UNUSED(e);
#endif
    return TTaste::Unbekannt;
}

} // namespace

void TForm1::MenuAktErkundenClick()
{
    const bool an = !ErkundenAktiv();
    if (an) {
        if (!FTastenTabelle) {
            FTastenTabelle = std::make_unique<TTastenTabelle>();
            FTastenTabelle->Laden(ProgrammOrdner() + QStringLiteral("Config/Tastatur-de.txt"));
        }
        FErkunden = std::make_unique<TTastaturErkunden>(*FTastenTabelle, FVorlage->SpracheCharText());
        FErkundenFilter = std::make_unique<TErkundenFilter>(*this);
        qApp->installEventFilter(FErkundenFilter.get());
    } else {
        FErkundenFilter.reset(); // removes itself from the application
        FErkunden.reset();
    }
    // Dead keys reach the filter as keys only while no input method composes them.
    for (TMemoFeld *m : {Memo1, Memo2})
        m->setAttribute(Qt::WA_InputMethodEnabled, !an);
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    TitelSetzen();
    for (int i = 2; i <= 3; ++i)
        StatusFeldZeigen(i);
    const QString ansage = an ? QStringLiteral("Tastatur erkunden. Jede Taste wird angesagt. "
                                               "Zweimal Escape beendet.")
                              : QStringLiteral("Tastatur erkunden beendet.");
    ErkundenSagen(ansage);
}

void TForm1::ErkundenTaste(QKeyEvent *e)
{
    if (e->isAutoRepeat())
        return;
    TTaste taste{e->key(), e->text(), Seite(*e)};
    const bool strg = (e->modifiers() & Qt::ControlModifier) && e->key() != Qt::Key_Control;
    if ((strg && e->key() == Qt::Key_T) || FErkunden->Beenden(taste)) {
        MenuAktErkundenClick();
        return;
    }
    QString vorsatz;
    if (strg) {
        // With Ctrl the text is a control character; the key's letter is what the learner pressed.
        vorsatz = QStringLiteral("Steuerung plus ");
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            taste.Text = QString(QChar(e->key())).toLower();
    }
    ErkundenSagen(vorsatz + FErkunden->Beschreiben(taste));
}

// The voice when one is chosen, else the running screen reader.
void TForm1::ErkundenSagen(const QString &text)
{
    if (FSpeech->TokenNrIndex().Nr >= 0 && !Einst.Stimme.isEmpty() && Einst.Sapi != sapiAus)
        SpeakText(text, false);
    else
        FAppTolk->Output(text, true);
}
