/*
 * Looks up folders, the login name and open windows through the IShell and IWindowSystem objects
 * passed in, and writes, finds and deletes .desktop launchers. Folder paths go through WithSlash,
 * so a caller can append a file name at once and must only test for empty. A launcher's command
 * line is escaped in two layers: ExecArgument quotes each argument, then EntryString escapes the
 * joined line as a value of the entry. Creating a launcher and looking for one both take the file
 * name from ShellLinkFileName, which keeps the two in step.
 */
#include "KwShell.h"

#include "KwRegistry.h"
#include "KwTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// An empty or relative path gives the empty string; otherwise a slash is added only where it is
// missing: "/home/a" becomes "/home/a/", while "/" stays "/".
QString WithSlash(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    return path.endsWith(u'/') ? path : path + u'/';
}

// A value of the "string" type of a desktop entry.
QString EntryString(const QString &text)
{
    // A value ends with its line, so a raw line break in a description would start a new key. The
    // backslash is doubled to keep these escapes distinct from literal text.
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One argument of an Exec line, quoted where the desktop entry rules require it.
QString ExecArgument(const QString &arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString a = arg;
    // A percent sign starts a field code in Exec, so "50%" is written as "50%%"; it needs no
    // quotes for that.
    a.replace(u'%', QLatin1String("%%"));
    // An empty argument must appear as a pair of quotes, or it would vanish from the line.
    bool quote = a.isEmpty();
    for (const QChar c : a)
        quote = quote || reserved.contains(c);
    if (!quote)
        return a;
    QString out = QStringLiteral("\"");
    // Within the quotes four characters take a backslash: a$b becomes "a\$b" here, and EntryString
    // later doubles that backslash in the file.
    for (const QChar c : a) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

} // namespace

QString GetSpecialFolderPath(const IShell &shell, int folder)
{
    return WithSlash(shell.SpecialFolderPath(folder));
}

bool IsWindows64Bit()
{
    return false;
}

QString GetProgramFilesDir()
{
    return {};
}

QString GetTempDirectory(const IShell &shell)
{
    // The length counts the added slash: 260 characters pass, 261 give the empty string.
    const QString path = WithSlash(shell.TempDirectory());
    return path.size() >= 261 ? QString() : path;
}

QString GetLoginName(const IShell &shell)
{
    const QString name = shell.LoginName();
    return name.size() > 260 ? QString() : name;
}

void ShellRun(IShell &shell, const QString &file, const QString &parameters)
{
    shell.Run(file, parameters);
}

QString QuoteIfSpaced(const QString &text)
{
    // Text without a space comes back untouched, even if it holds quotes. With a space, inner
    // quotes are doubled: a "b" becomes "a ""b""".
    if (!text.contains(u' '))
        return text;
    QString inner = text;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

bool BringWindowByTitleToFront(IWindowSystem &windows, const QString &title)
{
    for (const TWindowInfo &w : windows.TopLevelWindows()) {
        if (w.Title.compare(title, Qt::CaseInsensitive) == 0) {
            // The first match in the window system's order wins, and true means that a window was
            // found, not that it really came to the front.
            ForceForegroundWindow(windows, w.Handle);
            return true;
        }
    }
    return false;
}

bool OpenTextDocument(IShell &shell, IWindowSystem &windows, const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        return false;
    // Titles are compared with the bare name, so the folder of the file plays no part in the
    // match.
    const QString n = info.fileName();
    for (const QString &title :
         {n + QLatin1String(" - WordPad"), n + QLatin1String(" - Editor"), u'*' + n + QLatin1String(" - Editor")}) {
        if (BringWindowByTitleToFront(windows, title))
            return true;
    }
    // Linux editors and viewers name the file first, then a separator: "Hilfe.txt - gedit",
    // "*Hilfe.txt (~/Tastwerk) - Mousepad", "Hilfe.txt — Kate".
    for (const TWindowInfo &w : windows.TopLevelWindows()) {
        QString t = w.Title;
        if (t.startsWith(u'*'))
            t.remove(0, 1);
        if (!t.startsWith(n, Qt::CaseInsensitive))
            continue;
        // The separator must follow the name directly; otherwise "a.txt" would also match a window
        // titled "a.txt.bak - gedit".
        const QStringView rest = QStringView(t).mid(n.size());
        if (rest.startsWith(u" - ") || rest.startsWith(u" \u2014 ") || rest.startsWith(u" \u2013 ") ||
            rest.startsWith(u" (")) {
            ForceForegroundWindow(windows, w.Handle);
            return true;
        }
    }
    // A relative name is resolved against this program's current folder before it is handed over.
    shell.OpenTextDocument(info.absoluteFilePath());
    return true;
}

QString ShellLinkFileName(const QString &linkFile)
{
    if (linkFile.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        return linkFile;
    return linkFile + QLatin1String(".desktop");
}

bool CreateShellLink(const QString &linkFile, const QString &targetFile, const QString &arguments,
                     const QString &workingFolder, const QString &description)
{
    if (linkFile.isEmpty() || targetFile.isEmpty())
        return false;
    const QString link = ShellLinkFileName(linkFile);
    // Without a working folder the program starts in the folder of its target.
    const QString folder = workingFolder.isEmpty() ? QFileInfo(targetFile).absolutePath() : workingFolder;
    QStringList exec{ExecArgument(targetFile)};
    // The arguments arrive as one string: -f "a b" is split into -f and a b, and each is then
    // quoted anew by the Exec rules.
    for (const QString &a : QProcess::splitCommand(arguments))
        exec << ExecArgument(a);
    // Only the last suffix is dropped: "my.tool.desktop" gives the name "my.tool".
    const QString name = description.isEmpty() ? QFileInfo(link).completeBaseName() : description;
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QLatin1String("Name=") + EntryString(name) + u'\n';
    if (!description.isEmpty())
        text += QLatin1String("Comment=") + EntryString(description) + u'\n';
    text += QLatin1String("Exec=") + EntryString(exec.join(u' ')) + u'\n';
    text += QLatin1String("Path=") + EntryString(folder) + u'\n';
    text += QLatin1String("Terminal=false\n");
    try {
        SaveTextToFile(link, text, fttUtf8);
    } catch (const ETextFileError &) {
        return false;
    }
    // Desktops start only launchers marked executable.
    QFile::setPermissions(link, QFile::permissions(link) | QFile::ExeOwner | QFile::ExeUser);
    // The result depends on the saved text alone; the outcome of setting the permissions is not
    // consulted.
    return true;
}

QStringList DesktopShortcutFiles(const IShell &shell, const QString &programName)
{
    QStringList files;
    for (int folder : {CSIDL_DESKTOP, CSIDL_COMMON_DESKTOPDIRECTORY}) {
        // An empty folder must not become "Tastwerk.desktop" in the current folder.
        const QString dir = GetSpecialFolderPath(shell, folder);
        if (!dir.isEmpty())
            files << ShellLinkFileName(dir + programName);
    }
    return files;
}

bool DesktopShortcutExists(const IShell &shell, const QString &programName)
{
    for (const QString &f : DesktopShortcutFiles(shell, programName))
        if (QFileInfo::exists(f))
            return true;
    return false;
}

void DeleteDesktopShortcuts(const IShell &shell, const QString &programName)
{
    for (const QString &f : DesktopShortcutFiles(shell, programName)) {
        if (!QFileInfo::exists(f))
            continue;
        // Write permission is added before the removal. Neither result is checked, so
        // DesktopShortcutExists is the way to learn whether a launcher is still there.
        QFile::setPermissions(f, QFile::permissions(f) | QFile::WriteOwner | QFile::WriteUser);
        QFile::remove(f);
    }
}

QString RemoveAmpersands(const QString &text)
{
    QString out = text;
    out.remove(u'&');
    return out;
}
