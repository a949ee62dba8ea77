#pragma once
#include "ISingleInstance.h"

#include <QSet>

// Names held by "other processes" are listed in Taken; a claim by this fake adds to it.
class TFakeSingleInstance : public ISingleInstance
{
public:
    QSet<QString> Taken;
    QString Held;
    QString Title;

    bool Claim(const QString &name) override
    {
        if (Taken.contains(name))
            return false;
        Taken.insert(name);
        Held = name;
        return true;
    }
    void Release() override
    {
        Taken.remove(Held);
        Held.clear();
    }
    bool PublishTitle(const QString &title) override
    {
        Title = title;
        return !Held.isEmpty();
    }
};
