#pragma once
// One-shot timers made by their owner's maker: QTimers in the programs, timers the test fires
// by hand in tests.
#include <QTimer>
#include <functional>
#include <memory>

#include "ITimer.h"

class TQtTimer : public QTimer, public ITimer
{
public:
    TQtTimer(int ms, std::function<void()> handler, QObject *parent = nullptr);
    void Start() override { start(); }
    void Stop() override { stop(); }
    bool IsActive() const override { return isActive(); }
};

// Makes a stopped one-shot timer of ms milliseconds whose timeout runs handler.
using TTimerFabrik = std::function<std::unique_ptr<ITimer>(int ms, std::function<void()> handler)>;

std::unique_ptr<ITimer> QtTimerMachen(int ms, std::function<void()> handler);
