// Saves killed with SIGKILL at random moments: the file holds the old or the new content,
// never a torn one, and a log never less than it held before.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

using tw::test::readFile;

QString Helfer()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tw_save_helper");
}
QString Cli()
{
    return tw::test::binDir() + QStringLiteral("/tastwerk-cli");
}

// Empty when the file is one of the allowed states, else what is wrong with it.
using TPruefung = std::function<QString(const QByteArray &datei, const QString &pfad)>;

QString AltOderNeu(const QByteArray &datei, const QString &pfad)
{
    if (datei == readFile(pfad + ".a") || datei == readFile(pfad + ".b"))
        return {};
    return QStringLiteral("weder alter noch neuer Inhalt (%1 Bytes)").arg(datei.size());
}

QString ProtokollStand(const QByteArray &datei, const QString &pfad)
{
    const QByteArray voll = readFile(pfad + ".voll");
    if (datei.isEmpty())
        return QStringLiteral("leer");
    if (!voll.startsWith(datei) || (datei.size() < voll.size() && voll.mid(datei.size(), 2) != "\r\n"))
        return QStringLiteral("kein ganzer Stand des Protokolls (%1 Bytes)").arg(datei.size());
    return {};
}

// Kills the helper at a random moment after its first save, rounds times.
void HelferToeten(const QString &art, const TPruefung &pruefen, int runden)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("ziel.txt"));
    for (int r = 0; r < runden; ++r) {
        QProcess p;
        p.start(Helfer(), {art, pfad});
        ASSERT_TRUE(p.waitForStarted(30000));
        // The first save can take long on a busy machine; the helper reports it.
        while (!p.canReadLine() && p.state() == QProcess::Running)
            p.waitForReadyRead(1000);
        ASSERT_EQ(p.readLine().trimmed(), "BEREIT")
            << art.toStdString() << ": " << p.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(300));
        p.kill();
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString fehler = pruefen(readFile(pfad), pfad);
        EXPECT_TRUE(fehler.isEmpty()) << art.toStdString() << ", Runde " << r << ": " << fehler.toStdString();
    }
}

TEST(SpeichernAbbruch, KillWaehrendDesSpeicherns)
{
    const struct
    {
        const char *art;
        TPruefung pruefen;
    } faelle[] = {
        {"text", AltOderNeu},          // SaveTextToFile: converter and command line
        {"protokoll", ProtokollStand}, // the training log after every line event
        {"positionen", AltOderNeu},    // RememberFiles.txt
    };
    for (const auto &f : faelle)
        HelferToeten(QString::fromLatin1(f.art), f.pruefen, 8);
}

// tastwerk-cli umwandeln over an existing output, killed at random moments of its run: the
// output is the old file or the whole new one, in both ways of writing (UTF-8 is converted
// block by block, the other formats in one piece).
TEST(SpeichernAbbruch, UmwandelnAbgebrochen)
{
    QTemporaryDir dir;
    const QString ein = dir.filePath("ein.txt"), aus = dir.filePath("aus.txt");
    QByteArray text;
    for (int i = 0; text.size() < (6 << 20); ++i)
        text += "Zeile " + QByteArray::number(i) + " mit ein paar Wörtern, die umgebrochen werden.\r\n";
    ASSERT_FALSE(tw::test::writeFile(dir, "ein.txt", text).isEmpty());
    for (const char *format : {"utf8", "ansi"}) {
        const QStringList args{"umwandeln", "--breite", "30", "--titel", "T", "--format", format, ein, aus};
        QFile::remove(aus);
        QProcess ganz;
        ganz.start(Cli(), args);
        ASSERT_TRUE(ganz.waitForFinished(120000));
        ASSERT_EQ(ganz.exitCode(), 0) << ganz.readAllStandardError().toStdString();
        const QByteArray neu = readFile(aus);
        ASSERT_GT(neu.size(), 1 << 20);
        const QByteArray alt = "alter Inhalt\r\n";
        for (int r = 0; r < 8; ++r) {
            {
                QFile f(aus);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(alt) == alt.size());
            }
            QProcess p;
            p.start(Cli(), args);
            ASSERT_TRUE(p.waitForStarted(30000));
            QThread::msleep(QRandomGenerator::global()->bounded(1500));
            p.kill();
            ASSERT_TRUE(p.waitForFinished(30000));
            const QByteArray jetzt = readFile(aus);
            EXPECT_TRUE(jetzt == alt || jetzt == neu) << format << ", Runde " << r << ": " << jetzt.size() << " Bytes";
        }
    }
}

} // namespace
