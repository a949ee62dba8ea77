/*
 * Stores a drill for the learner's problem keys as a numbered file in a folder of their own.
 * MeineUebungSpeichern checks the keys, creates the folder, picks a free number, has UebungMachen
 * build the lines and writes the area file and the drill. Each failure returns early with a German
 * sentence in Satz and OkS still false. UebungAusMeinenFehlern does the same with the word lists
 * loaded from the program folder.
 */
#include "MeineUebungenC.h"

#include "DatenC.h"
#include "KwTextFile.h"
#include "SpracheCharTextC.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Names the folder, the .kat file beside it and the entry inside that file, so the three change
// together.
const QString Ordnername = QStringLiteral("Meine-Uebungen");

QString Misslungen(const QString &grund)
{
    return QStringLiteral("Die Übung kann nicht gespeichert werden: ") + grund;
}

// One above the highest number in the folder, so that a deleted drill in between is not reused.
int NaechsteNummer(const QString &ordner)
{
    static const QRegularExpression muster(QStringLiteral("^Uebung-(\\d{1,6})\\.txt$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Files 3 and 7 give 8, an empty folder gives 1. Six digits at most keep toInt within range.
    int hoechste = 0;
    for (const QString &name : QDir(ordner).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = muster.match(name);
        if (m.hasMatch())
            hoechste = std::max(hoechste, m.captured(1).toInt());
    }
    return hoechste + 1;
}

QString Dateiname(const QString &ordner, int nummer)
{
    // Padded to three digits, so 7 becomes "Uebung-007.txt", while 1234 keeps its four. The folder
    // must end in a slash, since nothing is put between.
    return ordner + QStringLiteral("Uebung-%1.txt").arg(nummer, 3, 10, QChar(u'0'));
}

} // namespace

QString TastenAusVerwechslungen(const QVector<TVerwechslung> &AVerwechslungen, int AMax)
{
    QString tasten;
    const auto dazu = [&](const QString &zeichen) {
        // Takes single characters only, no blank and none twice, until AMax is reached. A pair at
        // the limit may thus contribute just its expected key.
        if (zeichen.size() == 1 && zeichen != u" " && !tasten.contains(zeichen) && tasten.size() < AMax)
            tasten += zeichen;
    };
    // An extra character has no key that should have been typed; a stray key is no weakness.
    for (const TVerwechslung &v : AVerwechslungen) {
        if (v.Erwartet.isEmpty())
            continue;
        dazu(v.Erwartet);
        dazu(v.Getippt);
    }
    return tasten;
}

TMeineUebung MeineUebungSpeichern(const QString &AAppDatenOrdner, const QString &ATasten,
                                  const QList<QStringList> &AWortlisten, const TSpracheCharText &ATabelle, int AZeilen)
{
    TMeineUebung e;
    QString tasten;
    if (const QString grund = TastenPruefen(ATasten, tasten); !grund.isEmpty()) {
        // No input at all means there are no mistakes to practise yet; any other refusal passes on
        // the reason from TastenPruefen.
        e.Satz = tasten.isEmpty() && ATasten.trimmed().isEmpty()
                     ? QStringLiteral("Es gibt noch keine Fehler, aus denen ich dir eine Übung machen kann.")
                     : QStringLiteral("Daraus kann ich keine Übung machen: ") + grund;
        return e;
    }
    const QString bereichsordner = EigeneTrainingstexteOrdner(AAppDatenOrdner);
    if (bereichsordner.isEmpty()) {
        e.Satz = Misslungen(QStringLiteral("Der Ordner für deine Daten ist unbekannt."));
        return e;
    }
    const QString ordner = bereichsordner + Ordnername + u'/';
    if (!QDir().mkpath(ordner)) {
        e.Satz = Misslungen(
            QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(QDir::toNativeSeparators(ordner)));
        return e;
    }
    const QString kat = bereichsordner + Ordnername + QStringLiteral(".kat");
    int nummer = NaechsteNummer(ordner);
    // Guards against names that NaechsteNummer does not count, such as a folder called
    // "Uebung-008.txt", so that nothing is overwritten.
    while (QFileInfo::exists(Dateiname(ordner, nummer)))
        ++nummer;
    const QString namen = TastenNennen(tasten, ATabelle);
    // The number enters the start value, so a second drill for the same keys draws different
    // random choices.
    TUebung u = UebungMachen(tasten, AWortlisten, AZeilen, UebungStartwert(tasten, quint32(nummer)));
    u.Titel = QStringLiteral("Übung für %1, Nummer %2").arg(namen).arg(nummer);
    try {
        // An area file the learner or a teacher has changed is left as it is.
        if (!QFileInfo::exists(kat))
            SaveTextToFile(kat,
                           QStringLiteral("0 ") + MeineUebungenTitel + QStringLiteral("\r\n1 ") + Ordnername +
                               QStringLiteral("\r\n"),
                           fttUtf8);
        SaveTextToFile(Dateiname(ordner, nummer), UebungsText(u), fttUtf8);
    } catch (const ETextFileError &f) {
        e.Satz = Misslungen(f.message());
        return e;
    }
    // Set only after both files are in place; a drill that fails to save can leave a new area file
    // behind, which the next call keeps.
    e.OkS = true;
    e.Datei = Dateiname(ordner, nummer);
    e.Bereichsdatei = kat;
    e.Satz = QStringLiteral("Übung gespeichert in %1: %2.").arg(MeineUebungenTitel, namen);
    return e;
}

TMeineUebung UebungAusMeinenFehlern(const QString &AProgrammOrdner, const QString &AAppDatenOrdner,
                                    const QString &ATasten, const TSpracheCharText &ATabelle)
{
    return MeineUebungSpeichern(AAppDatenOrdner, ATasten, WortlistenLaden(AProgrammOrdner), ATabelle);
}
