#include "UpdateBefehle.h"

#include <QDir>
#include <QFile>

#include "KwTextFile.h"

QString NachladerProgrammName()
{
    return QStringLiteral("Nachlader");
}

QString UpdateFrageText(const TVersion &installiert, const TVersion &verfuegbar)
{
    return QStringLiteral("Es ist ein Update verfügbar!\r\nInstalliert: ") + installiert.ToString() +
           QStringLiteral("\r\nVerfügbar: ") + verfuegbar.ToString() +
           QStringLiteral("\r\n\r\nSoll Tastwerk jetzt aktualisiert werden?");
}

QString UpdateConfigFehlerText(const QString &configFilename)
{
    return QStringLiteral("Es ist ein Fehler beim Aktualisieren aufgetreten!\rDie Datei \"%1\" konnte nicht "
                          "gespeichert werden.")
        .arg(configFilename);
}

QString UpdaterConfigText(const TUpdaterConfig &config)
{
    const QString lines[] = {
        QStringLiteral("Tastwerk V1.31"),
        config.Fenstertitel,
        config.Programmdatei,
        QStringLiteral("Tastwerk"),
        QStringLiteral("%1 %2").arg(config.Schriftgroesse).arg(config.Schriftname),
    };
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool UpdaterConfigSchreiben(const QString &tempFolder, const TUpdaterConfig &config, QString &configFilename)
{
    configFilename = QDir(tempFolder).filePath(QStringLiteral("Tastwerk.cfg"));
    try {
        if (QFile::exists(configFilename))
            QFile::setPermissions(configFilename, QFile::ReadOwner | QFile::WriteOwner);
        SaveTextToFile(configFilename, UpdaterConfigText(config), fttAnsi);
    } catch (const ETextFileError &) {
        return false;
    }
    return true;
}
