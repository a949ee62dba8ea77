// The real program started twice: the second start hands its request to the first and ends.
#include "LinuxRegistry.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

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
        if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(QStringLiteral("Tastwerk V1.31")))
            return true;
    }
    return false;
}

TEST(ZweiterStart, EndetSofortUndDerErsteNimmtDieBitteAn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("run")));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner);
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

} // namespace
