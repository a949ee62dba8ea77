#pragma once
#include "IClock.h"

class TSystemClock : public IClock
{
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};
