#pragma once
// Small operations of the desktop shell, shared by both programs. Folder paths end in
// "/"; an unknown folder is the empty string, never a relative path.
#include "IShell.h"
#include "IWindowSystem.h"

#include <QString>
#include <QStringList>
#include <functional>

// Windows folder numbers: 26 application data, 5 documents, 0 desktop, 25 all users' desktop.
constexpr int CSIDL_DESKTOP = 0;
constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 25;
constexpr int CSIDL_APPDATA = 26;

QString GetSpecialFolderPath(const IShell &shell, int folder);
bool IsWindows64Bit();        // false: there is no 32-bit emulation to detect
QString GetProgramFilesDir(); // empty: no such folder
QString GetTempDirectory(const IShell &shell);
QString GetLoginName(const IShell &shell);

// Opens a document, folder or address, or starts a program, with the verb "open";
// whether it worked is not learned.
void ShellRun(IShell &shell, const QString &file, const QString &parameters = {});

QString QuoteIfSpaced(const QString &text);

// Shows a text file; a viewer window already showing a file of that name is brought to
// the front instead. False only when the file does not exist.
bool OpenTextDocument(IShell &shell, IWindowSystem &windows, const QString &fileName);
// Title equal to the text, ignoring case.
bool BringWindowByTitleToFront(IWindowSystem &windows, const QString &title);

// A shortcut is a .desktop launcher: the name gets ".desktop" unless it has it already.
QString ShellLinkFileName(const QString &linkFile);
bool CreateShellLink(const QString &linkFile, const QString &targetFile, const QString &arguments,
                     const QString &workingFolder, const QString &description);

// The program's shortcut files on the user's and the shared desktop, only for desktops
// that exist as absolute folders.
QStringList DesktopShortcutFiles(const IShell &shell, const QString &programName);
bool DesktopShortcutExists(const IShell &shell, const QString &programName);
void DeleteDesktopShortcuts(const IShell &shell, const QString &programName);

QString RemoveAmpersands(const QString &text);
