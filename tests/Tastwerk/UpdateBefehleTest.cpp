/*
 * Checks the question shown before an update, the configuration file written for the updater and
 * the message for a failed write. The file is compared byte by byte, and its name and access
 * rights are checked too, because it is created in a directory that may already hold other files.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "TestSupport.h"
#include "UpdateBefehle.h"

TEST(UpdateBefehle, QuestionText)
{
    EXPECT_EQ(UpdateFrageText(TVersion(1, 31, 0, 0), TVersion(1, 32, 0, 4)),
              QStringLiteral("Es ist ein Update verfügbar!\r\nInstalliert: 1.31.0.0\r\nVerfügbar: 1.32.0.4\r\n\r\n"
                             "Soll Tastwerk jetzt aktualisiert werden?"));
}

TEST(UpdateBefehle, ConfigFileBytes)
{
    QTemporaryDir dir;
    const TUpdaterConfig config{QStringLiteral("Grundreihe - Tastwerk V1.31"), QStringLiteral("/opt/tw/Tastwerk"), 12,
                                QStringLiteral("Arial")};
    // Another user's link under the old fixed name redirects nothing, and a file left
    // there is neither used nor changed.
    const QString victim = tw::test::writeFile(dir, QStringLiteral("victim"), "unberührt");
    // A write that followed this link would change the victim file, so its content is compared
    // after the call.
    ASSERT_TRUE(QFile::link(victim, dir.filePath(QStringLiteral("Tastwerk.cfg"))));
    QString name;
    ASSERT_TRUE(UpdaterConfigSchreiben(dir.path(), config, name));
    EXPECT_EQ(tw::test::readFile(victim), QByteArray("unberührt"));
    const QFileInfo info(name);
    EXPECT_EQ(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(info.fileName().startsWith(u"Tastwerk-"));
    EXPECT_TRUE(info.fileName().endsWith(u".cfg"));
    EXPECT_FALSE(info.isSymLink());
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(tw::test::readFile(name),
              QByteArray("Tastwerk V1.31\r\nGrundreihe - Tastwerk V1.31\r\n/opt/tw/Tastwerk\r\n"
                         "Tastwerk\r\n12 Arial\r\n"));

    // Umlauts go out as ANSI; every call gets a file of its own.
    TUpdaterConfig umlaut = config;
    umlaut.Fenstertitel = QStringLiteral("Übungen");
    QString second;
    ASSERT_TRUE(UpdaterConfigSchreiben(dir.path(), umlaut, second));
    EXPECT_NE(second, name);
    // The literal is split after \xDC because a hex escape takes in all hex digits that follow,
    // and the "b" of "bungen" would count as one.
    EXPECT_TRUE(tw::test::readFile(second).contains("\r\n\xDC"
                                                    "bungen\r\n"));

    // Even on failure the name is set, here to the fixed name without a random part, so that the
    // error text can show a path.
    EXPECT_FALSE(UpdaterConfigSchreiben(dir.filePath(QStringLiteral("fehlt/ordner")), config, name));
    EXPECT_EQ(name, dir.filePath(QStringLiteral("fehlt/ordner/Tastwerk.cfg")));
    EXPECT_EQ(UpdateConfigFehlerText(name),
              QStringLiteral("Es ist ein Fehler beim Aktualisieren aufgetreten!\rDie Datei \"") + name +
                  QStringLiteral("\" konnte nicht gespeichert werden."));
}
