// Exploring the keyboard: while it is on, every key the learner presses anywhere in the
// program is named with its finger and row, and nothing else happens with it.
#include "Haupt.h"

#include "MemoFeld.h"
#include "Statuszeile.h"
#include "TastaturErkundenC.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>

namespace {

// Takes every key before shortcuts, menus and the text fields see it.
class TErkundenFilter : public QObject
{
public:
    explicit TErkundenFilter(std::function<void(QKeyEvent *)> taste) : FTaste(std::move(taste)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            e->accept(); // no shortcut acts: the key press follows instead
            return true;
        case QEvent::KeyPress:
            FTaste(static_cast<QKeyEvent *>(e));
            return true;
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void(QKeyEvent *)> FTaste;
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
    FTrainer.ErkundenUmschalten();
    const bool an = FTrainer.ErkundenAktiv();
    if (an) {
        FErkundenFilter = std::make_unique<TErkundenFilter>([this](QKeyEvent *e) { ErkundenTaste(e); });
        qApp->installEventFilter(FErkundenFilter.get());
    } else {
        FErkundenFilter.reset(); // removes itself from the application
    }
    // Dead keys reach the filter as keys only while no input method composes them.
    for (TMemoFeld *m : {Memo1, Memo2})
        m->setAttribute(Qt::WA_InputMethodEnabled, !an);
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    TitelSetzen();
    for (int i = 2; i <= 3; ++i)
        FStatus->Zeigen(i);
}

void TForm1::ErkundenTaste(QKeyEvent *e)
{
    if (e->isAutoRepeat())
        return;
    const bool strg = (e->modifiers() & Qt::ControlModifier) && e->key() != Qt::Key_Control;
    if (FTrainer.ErkundenTaste({e->key(), e->text(), Seite(*e)}, strg))
        MenuAktErkundenClick();
}
