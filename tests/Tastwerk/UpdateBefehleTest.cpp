#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
    // An existing read-only file is replaced.
    const QString old = tw::test::writeFile(dir, QStringLiteral("Tastwerk.cfg"), "alt");
    QFile::setPermissions(old, QFile::ReadOwner);
    QString name;
    ASSERT_TRUE(UpdaterConfigSchreiben(dir.path(), config, name));
    EXPECT_EQ(name, old);
    EXPECT_EQ(tw::test::readFile(name), QByteArray("Tastwerk V1.31\r\nGrundreihe - Tastwerk V1.31\r\n/opt/tw/Tastwerk\r\n"
                                                   "Tastwerk\r\n12 Arial\r\n"));

    // Umlauts go out as ANSI.
    TUpdaterConfig umlaut = config;
    umlaut.Fenstertitel = QStringLiteral("Übungen");
    ASSERT_TRUE(UpdaterConfigSchreiben(dir.path(), umlaut, name));
    EXPECT_TRUE(tw::test::readFile(name).contains("\r\n\xDC" "bungen\r\n"));

    EXPECT_FALSE(UpdaterConfigSchreiben(dir.filePath(QStringLiteral("fehlt/ordner")), config, name));
    EXPECT_EQ(UpdateConfigFehlerText(name),
              QStringLiteral("Es ist ein Fehler beim Aktualisieren aufgetreten!\rDie Datei \"") + name +
                  QStringLiteral("\" konnte nicht gespeichert werden."));
}
