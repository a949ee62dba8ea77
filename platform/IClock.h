#pragma once
#include <QDateTime>

// The clock, so that tests can set the time.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual QDateTime Now() const = 0;
};
