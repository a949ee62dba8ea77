#pragma once
#include "IWindowSystem.h"

#include <QSet>
#include <QStringList>

// A list of windows; records what was done to them.
class TFakeWindowSystem : public IWindowSystem
{
public:
    QList<TWindowInfo> Windows;
    QSet<TWindowHandle> Minimized;
    TWindowHandle Foreground = 0;
    bool RefuseActivation = false; // a desktop that keeps the focus where it is
    QStringList Log;               // "restore 3", "raise 3"

    QList<TWindowInfo> TopLevelWindows() override { return Windows; }
    bool IsWindow(TWindowHandle h) override
    {
        for (const TWindowInfo &w : Windows)
            if (w.Handle == h)
                return true;
        return false;
    }
    bool IsMinimized(TWindowHandle h) override { return Minimized.contains(h); }
    void Restore(TWindowHandle h) override
    {
        Log << QStringLiteral("restore %1").arg(h);
        Minimized.remove(h);
    }
    TWindowHandle ForegroundWindow() override { return Foreground; }
    void RaiseAndActivate(TWindowHandle h) override
    {
        Log << QStringLiteral("raise %1").arg(h);
        if (!RefuseActivation && IsWindow(h))
            Foreground = h;
    }
};
