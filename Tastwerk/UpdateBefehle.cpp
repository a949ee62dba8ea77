/*
 * Builds the texts of the update question and its error message, and writes the settings for the
 * updater program to a file. UpdaterConfigSchreiben takes its content from UpdaterConfigText,
 * encodes it as ANSI and hands back the name of the file, which the caller passes on or shows in
 * the error text.
 */
#include "UpdateBefehle.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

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
    // The order of the lines is the file format, since they carry no keys.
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
    // The temporary folder may be shared with other users: a fixed name there could be a
    // link planted by someone else. A new file under a unique name (O_EXCL, mode 0600)
    // cannot be.
    configFilename = QDir(tempFolder).filePath(QStringLiteral("Tastwerk.cfg"));
    QByteArray name = QFile::encodeName(QDir(tempFolder).filePath(QStringLiteral("Tastwerk-XXXXXX.cfg")));
    // The 4 is the length of ".cfg", which must follow the six X. The call writes the unique part
    // into name itself.
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray bytes = EncodeAnsi(UpdaterConfigText(config));
    qsizetype done = 0;
    // A single write may store only part of the bytes, so the loop goes on from done. An
    // interrupted call is repeated; other errors end the loop.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    // close comes first in the condition, so the descriptor is released even after a short write,
    // and an error reported only on closing counts as a failure.
    const bool ok = ::close(fd) == 0 && done == bytes.size();
    if (!ok) {
        ::unlink(name.constData());
        return false;
    }
    configFilename = QFile::decodeName(name);
    return true;
}
