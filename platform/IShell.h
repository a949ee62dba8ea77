#pragma once
// What the programs ask of the desktop shell.
#include <QString>

class IShell
{
public:
    virtual ~IShell() = default;
    // Special folders by their Windows number: 26 application data, 5 documents,
    // 0 desktop, 25 all users' desktop (empty where it does not exist).
    virtual QString SpecialFolderPath(int csidl) const = 0;
    virtual QString TempDirectory() const = 0;
    virtual QString LoginName() const = 0;
    // Opens a document, folder or address, or starts a program; false when that failed.
    virtual bool Run(const QString &file, const QString &parameters = {}) = 0;
    // Shows a text file in the desktop's text viewer.
    virtual bool OpenTextDocument(const QString &file) = 0;
};
