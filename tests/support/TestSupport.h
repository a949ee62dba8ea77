#pragma once
// Small helpers shared by all test programs.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tw::test {

// Folder of the repository's sources and of the built programs (with data/ copied beside them).
QString sourceDir();
QString binDir();

// Writes bytes to a file below dir, creating folders; returns the full path.
QString writeFile(const QTemporaryDir &dir, const QString &relPath, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// True when a live service test must fail instead of skip (CI=true).
bool liveTestsRequired();

} // namespace tw::test
