/*
 * Maps background numbers to colours and back through one fixed table, and offers the same table
 * as a list dialog. The list is filled in table order, so its current row is the background
 * number. HintergrundFarbe passes that row to Farbe, while HintergrundNrZuFarbe searches the table
 * for the reverse direction.
 */
#include "KwHintergrund.h"

#include <QListWidget>
#include <QPushButton>

#include "KwShell.h"

namespace {

struct TEintrag
{
    const char *Name;
    int R, G, B;
};

// "Dunkelgrau" repeats "Grau" and "Silber" repeats "Hellgrau": numbers stored by older versions stay valid.
constexpr TEintrag Tabelle[HintergrundAnzahl] = {
    {"Schwarz", 0, 0, 0},          {"Weiß", 255, 255, 255},       {"Gelb", 255, 255, 0},     {"Blau", 0, 0, 255},
    {"Marineblau", 0, 0, 128},     {"Himmelblau", 166, 202, 240}, {"Blaugrün", 0, 128, 128}, {"Grün", 0, 128, 0},
    {"Minzgrün", 192, 220, 192},   {"Gelbgrün", 0, 255, 0},       {"Olivgrün", 128, 128, 0}, {"Grau", 128, 128, 128},
    {"Dunkelgrau", 128, 128, 128}, {"Hellgrau", 192, 192, 192},   {"Rot", 255, 0, 0},        {"Purpur", 128, 0, 128},
    {"Lila", 255, 0, 255},         {"Silber", 192, 192, 192},     {"Braun", 128, 0, 0}};

} // namespace

// Filling the list selects no row, so HintergrundNr gives -1 and HintergrundFarbe black until
// SetHintergrundNr or the user picks one.
THintergrundForm::THintergrundForm(QWidget *owner, int btnWidth, int rand) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Schrifthintergrund wählen"));
    LbHintergrund = new QListWidget(this);
    LbHintergrund->setAccessibleName(QStringLiteral("Schrifthintergrund"));
    for (const TEintrag &e : Tabelle)
        LbHintergrund->addItem(QString::fromUtf8(e.Name));
    Btn1OK = new QPushButton(QStringLiteral("O&K"), this);
    Btn2Cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    Btn1OK->setDefault(true);
    for (QPushButton *b : {Btn1OK, Btn2Cancel})
        b->setAccessibleName(RemoveAmpersands(b->text()));
    connect(Btn1OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn2Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The list is as wide as both buttons and the gap between them. With btnWidth 125 and rand 10
    // it is 260 wide, the second button starts at 145, and the dialog is 280 wide.
    const int bh = Btn1OK->sizeHint().height();
    LbHintergrund->setGeometry(rand, rand, 2 * btnWidth + rand, 8 * bh);
    const int top = LbHintergrund->y() + LbHintergrund->height() + rand;
    Btn1OK->setGeometry(rand, top, btnWidth, bh);
    Btn2Cancel->setGeometry(2 * rand + btnWidth, top, btnWidth, bh);
    setFixedSize(2 * btnWidth + 3 * rand, top + bh + rand);
}

void THintergrundForm::SetHintergrundNr(int nr)
{
    if (nr < 0 || nr >= HintergrundAnzahl)
        nr = 0;
    LbHintergrund->setCurrentRow(nr);
}

int THintergrundForm::HintergrundNr() const
{
    return LbHintergrund->currentRow();
}

QColor THintergrundForm::HintergrundFarbe() const
{
    return Farbe(HintergrundNr());
}

QColor THintergrundForm::Farbe(int nr)
{
    if (nr < 0 || nr >= HintergrundAnzahl)
        return QColor(0, 0, 0);
    return QColor(Tabelle[nr].R, Tabelle[nr].G, Tabelle[nr].B);
}

// Because two colours occur twice, a number may not survive the round trip: 12 (Dunkelgrau) comes
// back as 11 and 17 (Silber) as 13. The colour is the same either way. Transparency is ignored, as
// rgb() always reports full opacity.
int HintergrundNrZuFarbe(const QColor &farbe)
{
    for (int nr = 0; nr < HintergrundAnzahl; ++nr)
        if (THintergrundForm::Farbe(nr).rgb() == farbe.rgb())
            return nr;
    return 1;
}
