/*
 * Gives the tests their source and program folders, writes and reads whole files, and reads the CI
 * switch.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tw::test {

QString sourceDir()
{
    return QStringLiteral(TW_SOURCE_DIR);
}
QString binDir()
{
    return QStringLiteral(TW_BIN_DIR);
}

QString writeFile(const QTemporaryDir &dir, const QString &relPath, const QByteArray &bytes)
{
    const QString path = dir.filePath(relPath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // An empty path tells the caller that the file could not be opened; readFile answers the same
    // case with empty bytes.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool liveTestsRequired()
{
    return qgetenv("CI") == "true";
}

} // namespace tw::test
