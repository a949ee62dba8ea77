/*
 * Turns a key press into the German words a learner hears: the key's name and, where the table
 * knows the key, its finger, row and hint. The table is filled from text first; Beschreiben then
 * takes the name from Name, looks up the place and joins both. Printing keys are looked up by
 * their character and the others by their spoken name, so the names built here must match the keys
 * written in the table file. Beenden keeps state from one press to the next and therefore has to
 * see the presses in order.
 */
#include "TastaturErkundenC.h"

#include "KwTextFile.h"
#include "SpracheCharTextC.h"

#include <QFileInfo>

namespace {

struct TName
{
    int Key;
    const char *Name; // UTF-8
};

// Keys without a character of their own, by their German names.
const TName kNamen[] = {
    {Qt::Key_Space, "Leertaste"},
    {Qt::Key_Return, "Eingabetaste"},
    {Qt::Key_Enter, "Eingabetaste im Ziffernblock"},
    {Qt::Key_Backspace, "Rücktaste"},
    {Qt::Key_Tab, "Tabulator"},
    {Qt::Key_Backtab, "Tabulator"},
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Delete, "Entfernen"},
    {Qt::Key_Insert, "Einfügen"},
    {Qt::Key_Home, "Pos1"},
    {Qt::Key_End, "Ende"},
    {Qt::Key_PageUp, "Bild auf"},
    {Qt::Key_PageDown, "Bild ab"},
    {Qt::Key_Left, "Pfeil links"},
    {Qt::Key_Right, "Pfeil rechts"},
    {Qt::Key_Up, "Pfeil oben"},
    {Qt::Key_Down, "Pfeil unten"},
    {Qt::Key_CapsLock, "Feststelltaste"},
    {Qt::Key_NumLock, "Num-Taste"},
    {Qt::Key_ScrollLock, "Rollen"},
    {Qt::Key_Print, "Druck"},
    {Qt::Key_Pause, "Pause"},
    {Qt::Key_Menu, "Kontextmenütaste"},
    {Qt::Key_Alt, "Alt"},
    {Qt::Key_AltGr, "AltGr"},
    {Qt::Key_Meta, "Windows-Taste"},
    {Qt::Key_Super_L, "Windows-Taste"},
    {Qt::Key_Super_R, "Windows-Taste"},
    {Qt::Key_Dead_Circumflex, "Zirkumflex, Tottaste"},
    {Qt::Key_Dead_Acute, "Akut, Tottaste"},
    {Qt::Key_Dead_Grave, "Gravis, Tottaste"},
    {Qt::Key_Dead_Tilde, "Tilde, Tottaste"},
    {Qt::Key_Dead_Diaeresis, "Trema, Tottaste"},
};

// With the side Unbekannt the bare name comes back, for example "Umschalt" instead of "Umschalt
// links"; the table then needs an entry under that bare name to give a place.
QString Seitlich(const char *name, TTaste::TSeite seite)
{
    QString s = QString::fromUtf8(name);
    if (seite == TTaste::Links)
        s += QStringLiteral(" links");
    else if (seite == TTaste::Rechts)
        s += QStringLiteral(" rechts");
    return s;
}

} // namespace

bool TTastenTabelle::Laden(const QString &Datei)
{
    if (!QFileInfo(Datei).isFile())
        return false;
    try {
        // Entries are added to those already in the table, nothing is cleared first. Only
        // ETextFileError becomes false; any other exception reaches the caller.
        LadenAusText(LoadTextFromFile(Datei));
    } catch (const ETextFileError &) {
        return false;
    }
    return true;
}

void TTastenTabelle::LadenAusText(QStringView text)
{
    for (QStringView zeile : text.split(u'\n')) {
        zeile = zeile.trimmed();
        // A comment needs the space after the semicolon, so a line beginning ;=" still passes as
        // the entry for the semicolon key. Lines without a quote hold no finger or row and are
        // skipped.
        if (zeile.isEmpty() || zeile == u";" || zeile.startsWith(u"; ") || !zeile.contains(u'"'))
            continue;
        // "==..." names the equal sign; otherwise the key runs up to the first "=".
        const qsizetype gleich = zeile.size() > 1 && zeile.at(1) == u'=' ? 1 : zeile.indexOf(u'=');
        // -1 means there is no equal sign, 0 that nothing stands before it; neither gives a key.
        if (gleich < 1)
            continue;
        const QString taste = zeile.left(gleich).trimmed().toString();
        const TArrStringListe teile = TSpracheCharText::SplitAlternativen(zeile.mid(gleich + 1));
        // The first entry for a key wins; a later duplicate is ignored.
        if (taste.isEmpty() || teile.isEmpty() || FOrte.contains(taste))
            continue;
        FOrte.insert(taste, TTastenOrt{teile.value(0), teile.value(1), teile.value(2)});
    }
}

const TTastenOrt *TTastenTabelle::Finden(const QString &Taste) const
{
    // The pointer leads into the hash itself, so it holds only until the table is next changed.
    // Beschreiben uses it within one call.
    const auto it = FOrte.constFind(Taste);
    return it == FOrte.constEnd() ? nullptr : &it.value();
}

QString TTastaturErkunden::Name(const TTaste &Taste) const
{
    switch (Taste.Key) {
    case Qt::Key_Shift:
        return Seitlich("Umschalt", Taste.Seite);
    case Qt::Key_Control:
        return Seitlich("Steuerung", Taste.Seite);
    default:
        break;
    }
    for (const TName &n : kNamen)
        if (n.Key == Taste.Key)
            return QString::fromUtf8(n.Name);
    // The Qt codes of the function keys are consecutive: Key_F5 - Key_F1 + 1 gives 5, hence "F5".
    if (Taste.Key >= Qt::Key_F1 && Taste.Key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(Taste.Key - Qt::Key_F1 + 1);
    // Exactly one UTF-16 unit from the space upwards counts as a character. Empty text, control
    // characters and characters that need two units end here.
    if (Taste.Text.size() != 1 || Taste.Text.at(0).unicode() < u' ')
        return QStringLiteral("unbekannte Taste");

    const QChar c = Taste.Text.at(0);
    // The speech table is asked before the upper case rule, so its own wording for a capital
    // replaces "groß F".
    const QString gesprochen = FSprechtabelle.FindCharStr(Taste.Text, 0);
    if (!gesprochen.isEmpty())
        return gesprochen;
    if (c.isUpper()) {
        QString gross = FSprechtabelle.GetSonstiges(5);
        if (gross.isEmpty())
            gross = QStringLiteral("groß");
        return gross + u' ' + c;
    }
    return Taste.Text;
}

QString TTastaturErkunden::Beschreiben(const TTaste &Taste) const
{
    const QString name = Name(Taste);
    const TTastenOrt *ort = nullptr;
    QString umschalt;
    // The space is included here (<=), so it is looked up as "Leertaste" and not as a blank, which
    // LadenAusText would trim away.
    if (Taste.Key == Qt::Key_Shift || Taste.Key == Qt::Key_Control || Taste.Text.size() != 1 ||
        Taste.Text.at(0).unicode() <= u' ') {
        ort = FTabelle.Finden(name);
    } else {
        const QChar c = Taste.Text.at(0);
        ort = FTabelle.Finden(Taste.Text);
        // An entry for the capital itself has priority and gets no shift hint. Otherwise "F" falls
        // back to "f"; with "linker Zeigefinger" the prefix "linke" matches and the hint is "mit
        // Umschalt rechts".
        if (!ort && c.isUpper() && (ort = FTabelle.Finden(QString(c.toLower())))) {
            // Ten-finger rule: the shift key of the other hand.
            umschalt = ort->Finger.startsWith(QStringLiteral("linke")) ? QStringLiteral("mit Umschalt rechts")
                                                                       : QStringLiteral("mit Umschalt links");
        }
    }
    if (!ort)
        return name;
    QStringList teile{ort->Finger, ort->Reihe, ort->Hinweis, umschalt};
    // Empty parts go, so that a missing hint or shift leaves no stray comma; in Qt a null string
    // equals an empty one.
    teile.removeAll(QString());
    return name + QStringLiteral(": ") + teile.join(QStringLiteral(", "));
}

bool TTastaturErkunden::Beenden(const TTaste &Taste)
{
    const bool escape = Taste.Key == Qt::Key_Escape;
    const bool ende = escape && FEscapeDavor;
    // The first Escape sets the flag, the second ends and clears it, so a third would start a new
    // pair. Any other key in between clears it too.
    FEscapeDavor = escape && !ende;
    return ende;
}
