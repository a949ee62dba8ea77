#pragma once
// The named lock as an flock() on "<dir>/<name>.<uid>.instance", dir being
// $XDG_RUNTIME_DIR or else the private folder "Tastwerk/instanz" in the user's cache
// folder (mode 0700; in a shared folder such as /tmp any user could create the name
// first). The kernel drops the lock when the holder dies, so a crashed program never
// blocks the next start. The holder writes "<pid>\n<title>\n" into the file, which
// TInstanceWindows reads.
#include "ISingleInstance.h"

class TLinuxSingleInstance : public ISingleInstance
{
public:
    explicit TLinuxSingleInstance(const QString &dir = DefaultDir());
    ~TLinuxSingleInstance() override;
    static QString DefaultDir();
    static QString PrivateDir(); // the folder without $XDG_RUNTIME_DIR, made private by Claim
    static QString FileSuffix(); // ".<uid>.instance"

    bool Claim(const QString &name) override;
    QString ClaimError() const override { return FError; }
    void Release() override;
    bool PublishTitle(const QString &title) override;

private:
    QString FDir;
    int FFd = -1;
    QString FError;
};
