/*
 * Tests the desktop helpers: quoting and naming, launcher files, opening a document, special
 * folders and starting programs. Most decisions are checked against TFakeShell and
 * TFakeWindowSystem, whose fields set what the helpers see and record what they do. TLinuxShell is
 * used where real folders or processes matter. Some tests change the environment or the current
 * folder of the whole process, so they have to put the old state back before they end.
 */
#include "FakeShell.h"
#include "FakeWindowSystem.h"
#include "KwShell.h"
#include "LinuxShell.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(Shell, QuoteIfSpaced)
{
    // Only a space triggers quoting, and inner quotes are doubled only then: a "b" c becomes "a
    // ""b"" c", while ohne"leer stays as it is.
    const std::pair<QString, QString> cases[] = {
        {"C:\\Program Files\\x.txt", "\"C:\\Program Files\\x.txt\""},
        {"C:\\Daten\\x.txt", "C:\\Daten\\x.txt"},
        {"a \"b\" c", "\"a \"\"b\"\" c\""},
        {"ohne\"leer", "ohne\"leer"},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(QuoteIfSpaced(in), out) << in.toStdString();
}

TEST(Shell, RemoveAmpersands)
{
    EXPECT_EQ(RemoveAmpersands(QStringLiteral("&Originaltext")), QStringLiteral("Originaltext"));
    // A doubled ampersand isn't kept as a literal one. Both go, which leaves two spaces between A
    // and B.
    EXPECT_EQ(RemoveAmpersands(QStringLiteral("A && B")), QStringLiteral("A  B"));
    EXPECT_EQ(RemoveAmpersands(QStringLiteral("Kon&vertiert")), QStringLiteral("Konvertiert"));
}

TEST(Shell, ShortcutNames)
{
    EXPECT_EQ(ShellLinkFileName(QStringLiteral("/d/Tastwerk")), QStringLiteral("/d/Tastwerk.desktop"));
    // The suffix is recognised in upper case too and isn't added twice. A foreign suffix such as
    // .lnk is kept and .desktop is put behind it.
    EXPECT_EQ(ShellLinkFileName(QStringLiteral("/d/Tastwerk.DESKTOP")), QStringLiteral("/d/Tastwerk.DESKTOP"));
    EXPECT_EQ(ShellLinkFileName(QStringLiteral("/d/Tastwerk.lnk")), QStringLiteral("/d/Tastwerk.lnk.desktop"));
}

TEST(Shell, CreateShellLinkWritesALauncher)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("Tastwerk"));
    // An empty link name or an empty target is refused before anything is written.
    EXPECT_FALSE(CreateShellLink({}, QStringLiteral("/x"), {}, {}, {}));
    EXPECT_FALSE(CreateShellLink(link, {}, {}, {}, {}));
    EXPECT_FALSE(QFileInfo::exists(link + QStringLiteral(".desktop")));

    ASSERT_TRUE(CreateShellLink(link, QStringLiteral("/opt/Tast werk/Tastwerk"), QStringLiteral("-a \"x$y\" 50%"), {},
                                QStringLiteral("Tastwerk")));
    const QString file = link + QStringLiteral(".desktop");
    // Within quotes a $ needs a backslash for the Exec line, and the desktop file format needs
    // that backslash doubled, so x$y is stored as x\\$y. A single % would start a field code,
    // hence 50%%. Path is the folder of the program.
    EXPECT_EQ(QString::fromUtf8(tw::test::readFile(file)),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Tastwerk\nComment=Tastwerk\n"
                             "Exec=\"/opt/Tast werk/Tastwerk\" -a \"x\\\\$y\" 50%%\n"
                             "Path=/opt/Tast werk\nTerminal=false\n"));
    // Desktops may refuse to start a launcher that lacks the execute permission.
    EXPECT_TRUE(QFileInfo(file).isExecutable());

    EXPECT_FALSE(CreateShellLink(dir.filePath(QStringLiteral("fehlt/Tastwerk")), QStringLiteral("/x"), {}, {}, {}));
}

TEST(Shell, OpenTextDocument)
{
    QTemporaryDir dir;
    const QString hilfe = tw::test::writeFile(dir, QStringLiteral("Tastwerk-Hilfe.txt"), "Hilfe");
    TFakeShell shell;
    TFakeWindowSystem ws;
    // Neither window shows the document: the first title goes on with .bak after the file name,
    // and the second names only the program.
    ws.Windows = {{1, QStringLiteral("Tastwerk-Hilfe.txt.bak - gedit")},
                  {2, QStringLiteral("Grundkurs - Tastwerk V1.31")}};

    EXPECT_FALSE(OpenTextDocument(shell, ws, dir.filePath(QStringLiteral("Fehlt.txt"))));
    EXPECT_FALSE(OpenTextDocument(shell, ws, dir.path())); // a folder is no document
    EXPECT_TRUE(shell.Documents.isEmpty());
    EXPECT_TRUE(ws.Log.isEmpty());

    // With no matching window the document goes to the shell, and no window is raised.
    EXPECT_TRUE(OpenTextDocument(shell, ws, hilfe)); // no window shows it yet
    EXPECT_EQ(shell.Documents, QStringList{hilfe});
    EXPECT_TRUE(ws.Log.isEmpty());

    // Editors write titles differently. A match has to ignore case, allow a leading * for unsaved
    // changes, and accept a dash, a bracket or a long dash after the name.
    const QString titles[] = {"*tastwerk-hilfe.txt - Editor", "Tastwerk-Hilfe.txt (~/Tastwerk) - gedit",
                              "*Tastwerk-Hilfe.txt - Mousepad", "Tastwerk-Hilfe.txt \u2014 Kate"};
    for (const QString &t : titles) {
        // Both records are emptied in each round, so that an entry from the round before can't
        // decide the result.
        shell.Documents.clear();
        ws.Log.clear();
        ws.Foreground = 2;
        ws.Windows = {{2, QStringLiteral("Grundkurs - Tastwerk V1.31")}, {7, t}};
        EXPECT_TRUE(OpenTextDocument(shell, ws, hilfe)) << t.toStdString();
        EXPECT_TRUE(shell.Documents.isEmpty()) << t.toStdString();
        EXPECT_EQ(ws.Log, QStringList{"raise 7"}) << t.toStdString();
    }
}

TEST(Shell, SpecialFoldersFollowHome)
{
    QTemporaryDir home;
    const QByteArray names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    QList<QByteArray> saved;
    // qgetenv gives a null array for a variable that isn't set, which the restore loop at the end
    // relies on.
    for (const QByteArray &n : names)
        saved << qgetenv(n.constData());
    qputenv("HOME", QFile::encodeName(home.path()));
    // These two would take precedence over the folders below HOME, so they must be gone for the
    // temporary home to count.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");

    TLinuxShell shell;
    EXPECT_EQ(GetSpecialFolderPath(shell, CSIDL_APPDATA), home.path() + QStringLiteral("/.local/share/"));
    EXPECT_EQ(GetSpecialFolderPath(shell, CSIDL_PERSONAL), home.path() + QStringLiteral("/Documents/"));
    EXPECT_EQ(GetSpecialFolderPath(shell, CSIDL_DESKTOP), home.path() + QStringLiteral("/Desktop/"));
    // There is no shared desktop here, so the list of shortcut files below holds just the user's
    // own.
    EXPECT_EQ(GetSpecialFolderPath(shell, CSIDL_COMMON_DESKTOPDIRECTORY), QString());
    EXPECT_EQ(DesktopShortcutFiles(shell, QStringLiteral("Tastwerk")),
              QStringList{home.path() + QStringLiteral("/Desktop/Tastwerk.desktop")});
    EXPECT_TRUE(GetTempDirectory(shell).endsWith(u'/'));
    EXPECT_FALSE(GetLoginName(shell).isEmpty());

    for (int i = 0; i < 3; ++i) {
        // isNull() and not isEmpty(): a variable that was set but empty must come back as empty,
        // not vanish. Checks above this loop should stay EXPECT, because a failed ASSERT would
        // return and leave the changed environment to later tests.
        if (saved[i].isNull())
            qunsetenv(names[i].constData());
        else
            qputenv(names[i].constData(), saved[i]);
    }
}

TEST(Shell, AnEmptyFolderNeverBecomesARelativePath)
{
    QTemporaryDir cwd;
    const QString oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    // This file is the bait. An empty folder joined with the shortcut name would give the relative
    // path Tastwerk.desktop, which points right at it.
    tw::test::writeFile(cwd, QStringLiteral("Tastwerk.desktop"), "[Desktop Entry]\n");

    TFakeShell shell; // no desktop folders at all, then a relative one
    EXPECT_TRUE(DesktopShortcutFiles(shell, QStringLiteral("Tastwerk")).isEmpty());
    EXPECT_FALSE(DesktopShortcutExists(shell, QStringLiteral("Tastwerk")));
    // A relative folder counts as no folder at all, so even the delete below must not touch the
    // bait.
    shell.Folders[CSIDL_DESKTOP] = QStringLiteral(".");
    shell.Folders[CSIDL_COMMON_DESKTOPDIRECTORY] = QString();
    EXPECT_EQ(GetSpecialFolderPath(shell, CSIDL_DESKTOP), QString());
    DeleteDesktopShortcuts(shell, QStringLiteral("Tastwerk"));
    EXPECT_TRUE(QFileInfo::exists(cwd.filePath(QStringLiteral("Tastwerk.desktop"))));

    // The same folder as an absolute path is accepted. This shows that the file could be found and
    // deleted all along, and that only the path form protected it.
    shell.Folders[CSIDL_DESKTOP] = cwd.path();
    EXPECT_TRUE(DesktopShortcutExists(shell, QStringLiteral("Tastwerk")));
    DeleteDesktopShortcuts(shell, QStringLiteral("Tastwerk"));
    EXPECT_FALSE(QFileInfo::exists(cwd.filePath(QStringLiteral("Tastwerk.desktop"))));
    // The temporary folder is removed when the test returns, and later tests in this process need
    // a current folder that exists.
    QDir::setCurrent(oldCwd);
}

TEST(Shell, SmallResults)
{
    TFakeShell shell;
    shell.Temp = QStringLiteral("/tmp");
    EXPECT_EQ(GetTempDirectory(shell), QStringLiteral("/tmp/"));
    // This path has 261 characters. One that long gives an empty result instead of a shortened
    // path.
    shell.Temp = u'/' + QString(260, u'x');
    EXPECT_EQ(GetTempDirectory(shell), QString());
    EXPECT_FALSE(IsWindows64Bit());
    EXPECT_EQ(GetProgramFilesDir(), QString());
}

TEST(Shell, RunStartsProgramsDetachedWithTheirParameters)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("mit leer"));
    const QString script = dir.filePath(QStringLiteral("mit leer/prog.sh"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script writes each argument in brackets on its own line, so a wrong split of the
    // parameters shows in the output.
    f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$0.out\"\n");
    // Linux refuses to execute a file that is still open for writing, and the text might still sit
    // in the buffer.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    TLinuxShell shell;
    EXPECT_FALSE(shell.Run(dir.filePath(QStringLiteral("fehlt")), {}));
    ASSERT_TRUE(shell.Run(QuoteIfSpaced(script), QStringLiteral("eins \"zwei drei\"")));
    QDeadlineTimer deadline(10000);
    QByteArray out;
    while (!deadline.hasExpired()) {
        out = tw::test::readFile(script + QStringLiteral(".out"));
        // The program runs detached, so there is no process to wait for. The output file appears
        // before it is complete, hence the wait for two finished lines. After ten seconds the loop
        // gives up and the comparison below shows what did arrive.
        if (out.endsWith("]\n") && out.count('\n') == 2)
            break;
        QThread::msleep(10);
    }
    EXPECT_EQ(out, QByteArray("[eins]\n[zwei drei]\n"));
}

} // namespace
