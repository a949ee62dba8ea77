#pragma once
// Why the trainer leaves a training or area file out. The lists drop such files silently;
// these checks repeat the reading step by step to name the reason for teachers.
#include "DatenC.h"
#include "KwTextFile.h"
#include "ZeilenC.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <optional>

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

// Why a name from the course does not resolve; empty when it does.
inline QString PfadGrund(const TPfad &pfad)
{
    const QString name = u'"' + pfad.Name + u'"';
    switch (pfad.Status) {
    case TPfadStatus::Gefunden:
        return {};
    case TPfadStatus::Fehlt:
        return pfad.Stelle.isEmpty() || pfad.Stelle == pfad.Name
                   ? name + QStringLiteral(" nicht gefunden")
                   : name + QStringLiteral(" nicht gefunden (\"%1\" fehlt)").arg(pfad.Stelle);
    case TPfadStatus::Mehrdeutig:
        return name + QStringLiteral(" ist mehrdeutig: \"%1\" passt auf \"%2\" (nur Groß- und Kleinschreibung "
                                     "verschieden)")
                          .arg(pfad.Stelle, pfad.Kandidaten.join(QStringLiteral("\", \"")));
    case TPfadStatus::Ausserhalb:
        return name + QStringLiteral(" führt mit \"..\" aus dem Ordner hinaus");
    }
    return {};
}

// Why the audio text of a pair is not played; empty when it is or when there is none.
inline QString Mp3Grund(const TDateiRec &r, const QString &mp3Ordner)
{
    if (r.Mp3Name.isEmpty())
        return {};
    return PfadGrund(PfadAufloesen(mp3Ordner, r.Mp3Name, TPfadArt::Datei));
}

// Empty when the trainer lists the area file.
inline QString BereichsdateiGrund(const QString &file)
{
    TKatRec rec;
    TPfad ordner;
    try {
        rec = ReadKatFile(file, &ordner);
    } catch (const ETextFileError &e) {
        return QStringLiteral("nicht lesbar: ") + e.message();
    }
    if (rec.Filename.isEmpty())
        return QStringLiteral("Datei fehlt");
    if (rec.Titel.isEmpty())
        return QStringLiteral("kein Titel (Zeile \"0 Titel\" fehlt)");
    if (rec.Path.isEmpty() && ordner.Name.isNull())
        return QStringLiteral("Ordner fehlt (Zeile \"1 Ordner\" fehlt)");
    if (rec.Path.isEmpty())
        return QStringLiteral("Ordner fehlt: ") + PfadGrund(ordner);
    return {};
}

// Takes "NAME WERT" out of args. An empty string when the option is not given,
// std::nullopt when it is given without a value or more than once.
inline std::optional<QString> OptionWert(QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return QString();
    if (at + 1 >= args.size() || args.at(at + 1).isEmpty() || args.indexOf(name, at + 1) >= 0)
        return std::nullopt;
    const QString wert = args.at(at + 1);
    args.remove(at, 2);
    return wert;
}

inline QString ProgrammOrdner(const QString &name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}
