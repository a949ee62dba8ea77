// The converter's window for the readability table: both fields filled, in the font the learner
// chose in its font dialog. It has no colour choice: only the default pair applies.
#include "Lesbarkeit.h"

#include "Haupt.h"

#include <QPlainTextEdit>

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
    std::unique_ptr<TForm1> Form;
};

} // namespace

std::vector<TFensterArt> Fensterliste()
{
    return {{"Zeilenkonverter", true,
             [](std::shared_ptr<void> &halter, const QFont &font, const TFarbpaar &) -> QWidget * {
                 auto t = std::make_shared<TWandler>();
                 t->Dialoge.Font = font;
                 t->Form = std::make_unique<TForm1>(nullptr, &t->Dialoge);
                 t->Form->show();
                 t->Form->RichEdit1->setPlainText(
                     QStringLiteral("Der Igel geht über die Wiese.\nÄpfel, Öl und Übermut."));
                 t->Form->RichEdit2->setPlainText(QStringLiteral("Der Igel geht\nDer Igel geht\nüber die Wiese.\n"
                                                                 "über die Wiese."));
                 t->Form->MenuAnsichtSchriftartClick();
                 halter = t;
                 return t->Form.get();
             },
             {}}};
}
