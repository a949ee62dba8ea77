#pragma once
// The desktop shell on Linux: XDG folders through QStandardPaths, programs started
// detached, everything else handed to the desktop's opener (xdg-open).
#include "IShell.h"

class TLinuxShell : public IShell
{
public:
    QString SpecialFolderPath(int csidl) const override;
    QString TempDirectory() const override;
    QString LoginName() const override;
    bool Run(const QString &file, const QString &parameters = {}) override;
    bool OpenTextDocument(const QString &file) override;
};
