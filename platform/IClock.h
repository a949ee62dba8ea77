#pragma once
#include <QDateTime>

// The clock, so that tests can set the time.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual QDateTime Now() const = 0;
    // Milliseconds on a clock that moves with Now(), for measuring intervals; cheap enough
    // to be read on every key.
    virtual qint64 Millisekunden() const { return Now().toMSecsSinceEpoch(); }
};
