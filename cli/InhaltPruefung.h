#pragma once
// Why the trainer leaves a training or area file out. The lists drop such files silently;
// these checks repeat the reading step by step to name the reason for teachers.
#include "DatenC.h"
#include "KwTextFile.h"
#include "ZeilenC.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

// Empty when the trainer takes the training file.
inline QString TrainingsdateiGrund(const QString &file)
{
    if (!QFileInfo::exists(file))
        return QStringLiteral("Datei fehlt");
    QString text;
    try {
        TFileTextType kind;
        text = LoadTextFromFile(file, kind, MaxTrainingsdateiBytes);
    } catch (const ETextFileError &e) {
        return QStringLiteral("nicht lesbar: ") + e.message();
    }
    const qsizetype zeilen = CountTextLines(text, MaxTrainingsdateiZeilen);
    if (zeilen < 3)
        return QStringLiteral("weniger als drei Zeilen (Titel, Vorlage, Eingabe)");
    if (zeilen > MaxTrainingsdateiZeilen)
        return QStringLiteral("mehr als %1 Zeilen").arg(QLocale(QLocale::German).toString(MaxTrainingsdateiZeilen));
    const TDatei datei(file);
    if (datei.Count() == 0)
        return QStringLiteral("nicht lesbar");
    return {};
}

// Empty when the trainer lists the area file.
inline QString BereichsdateiGrund(const QString &file)
{
    TKatRec rec;
    try {
        rec = ReadKatFile(file);
    } catch (const ETextFileError &e) {
        return QStringLiteral("nicht lesbar: ") + e.message();
    }
    if (rec.Filename.isEmpty())
        return QStringLiteral("Datei fehlt");
    if (rec.Titel.isEmpty())
        return QStringLiteral("kein Titel (Zeile \"0 Titel\" fehlt)");
    if (rec.Path.isEmpty())
        return QStringLiteral("Ordner fehlt (Zeile \"1 Ordner\" fehlt oder nennt keinen vorhandenen Ordner)");
    return {};
}

inline QString ProgrammOrdner(const QString &name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}
