// The converter's windows for the readability table: its window with both fields filled, a menu
// and every dialog it opens, in the font the learner chose in its font dialog. It has no colour
// choice: only the default pair applies.
#include "Lesbarkeit.h"

#include "FakeWindowSystem.h"
#include "Haupt.h"
#include "KwDeutsch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers the font dialog with a given font; nothing else is asked here.
struct TSchriftDialoge : IDialoge
{
    QFont Font;
    QString Oeffnen(QWidget *) override { return {}; }
    QString Speichern(QWidget *, const QString &, int &) override { return {}; }
    QString Eingabe(QWidget *, const QString &, const QString &) override { return {}; }
    bool Frage(QWidget *, const QString &) override { return false; }
    bool Schrift(QWidget *, QFont &font) override
    {
        font = Font;
        return true;
    }
    void Info(QWidget *, const QString &, const QString &) override {}
    void Fehler(QWidget *, const QString &) override {}
    void Piep() override {}
    void Hinweisklang() override {}
};

struct TWandler
{
    TSchriftDialoge Dialoge;
    TStillerAnsager Ansager;
    TFakeWindowSystem Windows;
    std::unique_ptr<TWandlerForm> Form;
    std::unique_ptr<QWidget> Dialog;
    QTemporaryDir Ordner;

    explicit TWandler(const QFont &font)
    {
        static const bool deutsch = (QtAufDeutsch(), true); // as the program's start does
        (void)deutsch;
        Dialoge.Font = font;
        Form = std::make_unique<TWandlerForm>(Ansager, Dialoge, Windows);
        Form->show();
        Form->RichEdit1->setPlainText(QStringLiteral("Der Igel geht über die Wiese, Äpfel, Öl und Übermut."));
        Form->RichEdit2->setPlainText(QStringLiteral("Der Igel geht\nDer Igel geht\nüber die Wiese.\n"
                                                     "über die Wiese."));
        Form->MenuAnsichtSchriftartClick();
    }

    // A folder with a few short names, so that the file list shows the same rows on every machine.
    QString Beispielordner()
    {
        QDir(Ordner.path()).mkdir(QStringLiteral("Briefe"));
        for (const char *name : {"lektion1.rtf", "lektion2.txt"}) {
            QFile f(Ordner.filePath(QString::fromLatin1(name)));
            if (!f.open(QIODevice::WriteOnly))
                return {};
        }
        return Ordner.path();
    }
};

// The default pair is also the desktop's: only the size tells the learner's font from Qt's own.
void InDerSchriftDesLernenden(const QWidget *fenster, const QFont &font)
{
    const int soll = QFontInfo(font).pixelSize();
    EXPECT_EQ(QFontInfo(fenster->font()).pixelSize(), soll) << fenster->metaObject()->className();
    for (const QWidget *w : fenster->findChildren<QWidget *>()) {
        if (w->isVisibleTo(fenster) && !w->isWindow()) {
            EXPECT_EQ(QFontInfo(w->font()).pixelSize(), soll)
                << w->metaObject()->className() << ' ' << w->objectName().toStdString();
        }
    }
}

// A converter with its dialog shown beside it, not modal, as the table looks at it.
TFensterArt Dialogzeile(const char *name, std::function<std::unique_ptr<QWidget>(TWandler &)> bauen)
{
    return {name,
            true,
            [bauen](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &) -> QWidget * {
                auto t = std::make_shared<TWandler>(font);
                t->Dialog = bauen(*t);
                t->Dialog->show();
                InDerSchriftDesLernenden(t->Dialog.get(), font);
                halter = t;
                return t->Dialog.get();
            },
            {}};
}

} // namespace

std::vector<TFensterArt> Fensterliste()
{
    return {
        {"Zeilenkonverter",
         true,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &) -> QWidget * {
             auto t = std::make_shared<TWandler>(font);
             halter = t;
             // The larger menu bar leaves less room: nothing may reach below the window's edge.
             const TWandlerForm *form = t->Form.get();
             const auto imFenster = [form](const QWidget *w) {
                 return form->rect().contains(QRect(w->mapTo(form, QPoint(0, 0)), w->size()));
             };
             // (Layout requests are posted: the window places its menu bar and central part later.)
             (void)QTest::qWaitFor(
                 [form] { return form->centralWidget()->y() >= form->menuBar()->sizeHint().height(); }, 5000);
             QCoreApplication::processEvents();
             for (const QWidget *w : form->centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                 EXPECT_TRUE(imFenster(w)) << w->metaObject()->className() << " reaches out of the window";
             return t->Form.get();
         },
         {}},
        // The widest entry of both programs' menus, enabled and disabled entries side by side.
        {"Wandlermenue",
         true,
         [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &) -> QWidget * {
             auto t = std::make_shared<TWandler>(font);
             halter = t;
             auto *menu = qobject_cast<QMenu *>(t->Form->MenuAktUmwandeln->parent());
             if (!menu)
                 return nullptr;
             menu->popup(t->Form->mapToGlobal(QPoint(0, 0)));
             if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000))
                 return nullptr;
             menu->setActiveAction(t->Form->MenuAktUmwandeln);
             InDerSchriftDesLernenden(menu, font);
             InDerSchriftDesLernenden(t->Form->menuBar(), font);
             return menu;
         },
         {}},
        Dialogzeile("Oeffnen",
                    [](TWandler &t) -> std::unique_ptr<QWidget> {
                        auto d = NeuerOeffnenDialog(t.Form.get());
                        d->setDirectory(t.Beispielordner());
                        return d;
                    }),
        Dialogzeile("Speichern",
                    [](TWandler &t) -> std::unique_ptr<QWidget> {
                        auto d =
                            NeuerSpeichernDialog(t.Form.get(), QStringLiteral("Konvertierten Text speichern unter"));
                        d->setDirectory(t.Beispielordner());
                        d->selectFile(QStringLiteral("lektion3"));
                        return d;
                    }),
        Dialogzeile("Schriftart",
                    [](TWandler &t) -> std::unique_ptr<QWidget> {
                        return NeuerSchriftDialog(t.Form.get(), t.Form->FontDialog1);
                    }),
        Dialogzeile("Zeilenbreite",
                    [](TWandler &t) -> std::unique_ptr<QWidget> {
                        auto d = NeueEingabe(t.Form.get(), QStringLiteral("Zeilenbreite eingeben"),
                                             QStringLiteral("Zeichen pro Zeile (5-999)"));
                        d->setTextValue(QStringLiteral("40"));
                        return d;
                    }),
        Dialogzeile("Frage",
                    [](TWandler &t) -> std::unique_ptr<QWidget> {
                        return NeueWandlerMeldung(
                            t.Form.get(), QMessageBox::Question, t.Form->windowTitle(),
                            QStringLiteral(
                                "Sollen alle Zeilenwechsel im Originaltext durch Leerzeichen ersetzt werden?"));
                    }),
        Dialogzeile("Fehler",
                    [](TWandler &t) -> std::unique_ptr<QWidget> {
                        return NeueWandlerMeldung(t.Form.get(), QMessageBox::Critical, t.Form->windowTitle(),
                                                  QStringLiteral("Datei konnte weder als UTF-8 noch als ANSI gelesen "
                                                                 "werden: Briefe/Einladung zum Sommerfest.txt"));
                    }),
    };
}
