/*
 * A clock that stands still until code assigns Time or calls Advance.
 */
#pragma once
#include "IClock.h"

class TFakeClock : public IClock
{
public:
    QDateTime Time = QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0));
    QDateTime Now() const override { return Time; }
    void Advance(qint64 ms) { Time = Time.addMSecs(ms); }
};
