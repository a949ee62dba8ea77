#pragma once
// The named lock that keeps a program to one instance per user. The holder also
// publishes its main window title there, for displays without a global window list.
#include <QString>

class ISingleInstance
{
public:
    virtual ~ISingleInstance() = default;
    // True when this process now holds the lock of that name (the first instance);
    // false when another process holds it. Held until Release() or the process ends.
    virtual bool Claim(const QString &name) = 0;
    // After a failed Claim: why the lock could not be taken at all, as a German sentence
    // for the user; empty when another process holds it.
    virtual QString ClaimError() const { return {}; }
    virtual void Release() = 0;
    virtual bool PublishTitle(const QString &title) = 0;
};
