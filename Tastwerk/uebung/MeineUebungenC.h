#pragma once
// The learner's own area "Meine Übungen" in the user's data folder, which takes the drills made
// from the learner's errors; the area chooser lists it beside the shipped areas.
#include "UebungC.h"
#include "statistik/StatistikTypen.h"

#include <QString>
#include <QVector>

class TSpracheCharText;

const QString MeineUebungenTitel = QStringLiteral("Meine Übungen");

struct TMeineUebung
{
    bool OkS = false;
    // Spoken and shown: the confirmation naming the keys, or the German reason of the failure.
    QString Satz;
    QString Datei;         // the training file written
    QString Bereichsdatei; // the area file, so that a running trainer can list the area at once
};

// The keys behind the most frequent confusions, most frequent first: what should have been typed
// and what was typed instead, at most AMax keys.
QString TastenAusVerwechslungen(const QVector<TVerwechslung> &AVerwechslungen, int AMax = 6);

// Writes a drill of ATasten as the next numbered file of the learner's area below AAppDatenOrdner
// (the folder of the remembered positions), creating the area on first use. An earlier drill is
// never replaced.
TMeineUebung MeineUebungSpeichern(const QString &AAppDatenOrdner, const QString &ATasten,
                                  const QList<QStringList> &AWortlisten, const TSpracheCharText &ATabelle,
                                  int AZeilen = UebungStandardZeilen);

// What the menu item "Übung aus meinen Fehlern" calls: the drill of ATasten (for instance
// TastenAusVerwechslungen of the statistics) with the word lists of the program in AProgrammOrdner.
TMeineUebung UebungAusMeinenFehlern(const QString &AProgrammOrdner, const QString &AAppDatenOrdner,
                                    const QString &ATasten, const TSpracheCharText &ATabelle);
