/*
 * Answers questions about folders and the user, and launches programs, documents and addresses.
 * Run decides by a fixed order of tests whether to start its target directly or pass it to
 * xdg-open. Processes are started detached, so true means that the launch worked and says nothing
 * about what the program did afterwards.
 */
#include "LinuxShell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace {

// Undoes the quoting of a whole file name ("a b" or "a ""b"""), as the shell would.
QString Unquote(const QString &file)
{
    // The size check protects a lone quote, which both starts and ends the text. For "a ""b""" the
    // outer pair is cut first, then the doubled quotes shrink, giving a "b".
    if (file.size() >= 2 && file.startsWith(u'"') && file.endsWith(u'"'))
        return file.mid(1, file.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return file;
}

bool IsAddress(const QString &file)
{
    static const QRegularExpression scheme(QStringLiteral("^(https?|mailto|ftp|file):"),
                                           QRegularExpression::CaseInsensitiveOption);
    return scheme.match(file).hasMatch();
}

bool Open(const QString &target)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

} // namespace

QString TLinuxShell::SpecialFolderPath(int csidl) const
{
    QString path;
    switch (csidl) {
    case 26: // application data
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case 5: // documents
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case 0: // desktop
        path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    default: // 25, the desktop of all users, has no counterpart
        break;
    }
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QString();
}

QString TLinuxShell::TempDirectory() const
{
    return QDir::tempPath();
}

QString TLinuxShell::LoginName() const
{
    // The account entry of the effective user wins; the environment variable is only the fallback
    // when there is none.
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

bool TLinuxShell::Run(const QString &file, const QString &parameters)
{
    const QString target = Unquote(file.trimmed());
    if (target.isEmpty())
        return false;
    // Addresses come before the file test, which would refuse them as paths that do not exist.
    if (IsAddress(target))
        return Open(target);
    const QFileInfo info(target);
    if (!info.exists())
        return false;
    // isFile is needed because folders usually carry the execute permission too. The parameters
    // are used only in this branch.
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters));
    return Open(info.absoluteFilePath());
}

bool TLinuxShell::OpenTextDocument(const QString &file)
{
    const QFileInfo info(file);
    return info.isFile() && Open(info.absoluteFilePath());
}
