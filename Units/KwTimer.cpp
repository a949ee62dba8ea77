/*
 * Builds the one-shot timers: construction sets interval and handler, and nothing runs until the
 * owner calls Start.
 */
#include "KwTimer.h"

TQtTimer::TQtTimer(int ms, std::function<void()> handler, QObject *parent) : QTimer(parent)
{
    setSingleShot(true);
    setInterval(ms);
    connect(this, &QTimer::timeout, this, std::move(handler));
}

std::unique_ptr<ITimer> QtTimerMachen(int ms, std::function<void()> handler)
{
    return std::make_unique<TQtTimer>(ms, std::move(handler));
}
