// Saves one file over and over, for the tests that kill a save in the middle.
//
//   tw_save_helper text <file>        two large texts in turn, through SaveTextToFile
//   tw_save_helper protokoll <file>   a training log, one line event after another
//   tw_save_helper positionen <file>  RememberFiles.txt with the positions of many files in turn
//
// First writes what the file may hold: text and positionen the two contents as <file>.a and
// <file>.b, protokoll the whole log as <file>.voll (every saved state is a part of it that
// ends before one of its CR LF). Prints "BEREIT" after the first save, then saves until it
// is killed (or after 100000 saves).
#include "FakeClock.h"
#include "KwTextFile.h"
#include "ProtokollC.h"
#include "RememberFilesC.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

bool Ablegen(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void Bereit()
{
    std::printf("BEREIT\n");
    std::fflush(stdout);
}

int Text(const QString &datei)
{
    const QString a = QString(1 << 20, u'a') + QStringLiteral("Ende A\r\n");
    const QString b = QString((1 << 20) + 4096, u'ö') + QStringLiteral("Ende B\r\n");
    if (!Ablegen(datei + ".a", a.toUtf8()) || !Ablegen(datei + ".b", b.toUtf8()))
        return 1;
    for (int i = 0; i < 100000; ++i) {
        SaveTextToFile(datei, i % 2 ? b : a, fttUtf8);
        if (i == 0)
            Bereit();
    }
    return 0;
}

TProtokollAngaben Ereignis(const QString &datei, int i)
{
    TProtokollAngaben a;
    a.Dateiname = datei;
    a.Benutzername = QStringLiteral("ich");
    a.Bereich = QStringLiteral("Bereich");
    a.Titel = QStringLiteral("Titel");
    a.Zeile = i + 1;
    a.Zeilen = 100000;
    a.ZeilenText = QStringLiteral("Übungszeile %1 ").arg(i).repeated(40);
    a.Getippt = QStringLiteral("Ubungszeile %1").arg(i);
    return a;
}

int Protokoll(const QString &datei)
{
    constexpr int Ereignisse = 3000;
    TFakeClock uhr;
    TProtokoll voll(uhr);
    voll.Schreiben(ptNeu, Ereignis({}, 0));
    for (int i = 0; i < Ereignisse; ++i)
        voll.Schreiben(i % 3 ? ptRichtig : ptFalsch, Ereignis({}, i));
    if (!Ablegen(datei + ".voll", EncodeAnsi(voll.Text())))
        return 1;
    TProtokoll log(uhr);
    log.Schreiben(ptNeu, Ereignis(datei, 0));
    for (int i = 0; i < Ereignisse; ++i) {
        log.Schreiben(i % 3 ? ptRichtig : ptFalsch, Ereignis(datei, i));
        if (i == 0)
            Bereit();
    }
    return 0;
}

int Positionen(const QString &datei)
{
    const QString ordner = QFileInfo(datei).absolutePath() + QStringLiteral("/texte");
    QDir().mkpath(ordner);
    QStringList namen;
    for (int i = 0; i < 400; ++i) {
        namen << ordner + QStringLiteral("/Lektion_%1_%2.txt").arg(i).arg(QString(120, u'x'));
        if (!QFileInfo::exists(namen.last()) && !Ablegen(namen.last(), "x"))
            return 1;
    }
    const auto inhalt = [&](int versatz) {
        QString t;
        for (int i = 0; i < namen.size(); ++i)
            t += QStringLiteral("%1 | %2\r\n").arg(i + versatz).arg(namen[i]);
        return t.toUtf8();
    };
    if (!Ablegen(datei + ".a", inhalt(1)) || !Ablegen(datei + ".b", inhalt(2)))
        return 1;
    TRememberFiles liste(datei);
    for (int r = 0; r < 100000; ++r) {
        for (int i = 0; i < namen.size(); ++i)
            liste.Add(namen[i], i + 1 + r % 2);
        if (!liste.Save())
            return 1;
        if (r == 0)
            Bereit();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 3 && a[1] == u"text")
        return Text(a[2]);
    if (a.size() == 3 && a[1] == u"protokoll")
        return Protokoll(a[2]);
    if (a.size() == 3 && a[1] == u"positionen")
        return Positionen(a[2]);
    std::fprintf(stderr, "Aufruf: tw_save_helper text|protokoll|positionen DATEI\n");
    return 2;
}
