/*
 * Keeps a program to one instance through a lock file and passes a later start's request on
 * through a small file beside it, which the lock holder's timer finds and deletes.
 */
#include "EinzelInstanz.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

TEinzelInstanz::TEinzelInstanz(const QString &name, const QString &ordner, QObject *parent)
    : QObject(parent)
{
    QString dir = ordner;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    FSperre = std::make_unique<QLockFile>(dir + '/' + name + ".lock");
    // However long the first instance runs, age alone must not make its lock stale.
    FSperre->setStaleLockTime(0);
    FUebergabe = dir + '/' + name + ".vorne";
    FTimer.setInterval(100);
    connect(&FTimer, &QTimer::timeout, this, &TEinzelInstanz::Pruefen);
}

bool TEinzelInstanz::Beanspruchen()
{
    if (!FSperre->tryLock(0))
        return false;
    // A request left by an earlier run would otherwise raise the window at the first tick.
    QFile::remove(FUebergabe);
    FTimer.start();
    return true;
}

bool TEinzelInstanz::NachVorneBitten() const
{
    QFile f(FUebergabe);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("1") == 1;
}

void TEinzelInstanz::Pruefen()
{
    if (QFile::exists(FUebergabe) && QFile::remove(FUebergabe))
        emit NachVorneGebeten();
}
