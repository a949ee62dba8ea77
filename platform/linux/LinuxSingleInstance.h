#pragma once
// The named lock as an flock() on "<dir>/<name>.<uid>.instance", dir being
// $XDG_RUNTIME_DIR or else the temporary folder. The kernel drops the lock when the
// holder dies, so a crashed program never blocks the next start. The holder writes
// "<pid>\n<title>\n" into the file, which TInstanceWindows reads.
#include "ISingleInstance.h"

class TLinuxSingleInstance : public ISingleInstance
{
public:
    explicit TLinuxSingleInstance(const QString &dir = DefaultDir());
    ~TLinuxSingleInstance() override;
    static QString DefaultDir();
    static QString FileSuffix(); // ".<uid>.instance"

    bool Claim(const QString &name) override;
    void Release() override;
    bool PublishTitle(const QString &title) override;

private:
    QString FDir;
    int FFd = -1;
};
