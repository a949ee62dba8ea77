/*
 * Gives the local wall-clock time for dates and a steady millisecond count, unaffected by clock
 * changes, for measuring spans.
 */
#pragma once
#include "IClock.h"

#include <chrono>

class TSystemClock : public IClock
{
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    qint64 Millisekunden() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};
