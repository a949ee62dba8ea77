// The real program started twice: the second start hands its request to the first and ends.
#include "LinuxRegistry.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QProcessEnvironment Umgebung(const QTemporaryDir &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// True once a running instance has published its window title.
bool TitelVeroeffentlicht(const QString &runDir)
{
    for (const QFileInfo &f : QDir(runDir).entryInfoList({QStringLiteral("*.instance")}, QDir::Files)) {
        QFile file(f.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly) &&
            QString::fromUtf8(file.readAll()).contains(QStringLiteral("Tastwerk V1.31")))
            return true;
    }
    return false;
}

TEST(ZweiterStart, EndetSofortUndDerErsteNimmtDieBitteAn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("run")));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString programm = tw::test::binDir() + QStringLiteral("/Tastwerk");
    ASSERT_TRUE(QFileInfo::exists(programm));

    QProcess erster;
    erster.setProcessEnvironment(Umgebung(dir));
    erster.start(programm, {});
    ASSERT_TRUE(erster.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return TitelVeroeffentlicht(dir.filePath(QStringLiteral("run"))); }, 15000));

    QProcess zweiter;
    zweiter.setProcessEnvironment(Umgebung(dir));
    zweiter.start(programm, {});
    ASSERT_TRUE(zweiter.waitForFinished(10000));
    EXPECT_EQ(zweiter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zweiter.exitCode(), 0);
    EXPECT_EQ(erster.state(), QProcess::Running);

    // The first instance's watch takes the request out of the hand-off key.
    TLinuxRegistry registry(dir.filePath(QStringLiteral("config/Tastwerk")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !registry.KeyExists(QStringLiteral("Tastwerk")); }, 3000));
    EXPECT_EQ(erster.state(), QProcess::Running);

    erster.terminate();
    if (!erster.waitForFinished(5000)) {
        erster.kill();
        erster.waitForFinished(5000);
    }
}

// A lock that cannot be taken (here a link planted in its place) stops the start with a
// German message on standard error and in a message box, never silently.
TEST(ZweiterStart, OhneSperreSagtDerTrainerWarumErNichtStartet)
{
    QTemporaryDir dir;
    const QString run = dir.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(run));
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/null"), run + QStringLiteral("/Tastwerk V1.31.%1.instance").arg(::getuid())));
    QProcess p;
    p.setProcessEnvironment(Umgebung(dir));
    p.start(tw::test::binDir() + QStringLiteral("/Tastwerk"), {});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray err;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            err += p.readAllStandardError();
            return err.contains("kann nicht starten") || p.state() != QProcess::Running;
        },
        15000));
    err += p.readAllStandardError();
    EXPECT_TRUE(QString::fromLocal8Bit(err).contains(
        QStringLiteral("Tastwerk kann nicht starten: Die Sperre gegen einen zweiten Start lässt sich nicht anlegen.")))
        << err.constData();
    EXPECT_TRUE(QString::fromLocal8Bit(err).contains(QStringLiteral("Verknüpfung")));
    // The message box holds the program until it is closed; it never exits 0.
    if (p.state() == QProcess::Running) {
        p.kill();
        p.waitForFinished(5000);
    } else {
        EXPECT_NE(p.exitCode(), 0);
    }
    EXPECT_FALSE(TitelVeroeffentlicht(run));
}

} // namespace
