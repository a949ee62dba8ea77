#pragma once
#include "IShell.h"

#include <QMap>
#include <QStringList>

// Records what was asked of the shell; folders and names are set by the test.
class TFakeShell : public IShell
{
public:
    QMap<int, QString> Folders;
    QString Temp;
    QString Login = QStringLiteral("lena");
    bool RunResult = true;
    QStringList Runs;      // "file|parameters"
    QStringList Documents; // files shown in the text viewer

    QString SpecialFolderPath(int csidl) const override { return Folders.value(csidl); }
    QString TempDirectory() const override { return Temp; }
    QString LoginName() const override { return Login; }
    bool Run(const QString &file, const QString &parameters = {}) override
    {
        Runs << file + u'|' + parameters;
        return RunResult;
    }
    bool OpenTextDocument(const QString &file) override
    {
        Documents << file;
        return RunResult;
    }
};
