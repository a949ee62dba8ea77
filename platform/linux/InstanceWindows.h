#pragma once
// Window search for displays without a global window list (Wayland, offscreen): the
// windows are the main window titles our own running instances publish in their
// lock files (TLinuxSingleInstance). The handle is the instance's process id. Such a
// window cannot be raised from outside; the instance raises itself when told through
// its hand-off key.
#include "IWindowSystem.h"

class TInstanceWindows : public IWindowSystem
{
public:
    explicit TInstanceWindows(const QString &dir);

    QList<TWindowInfo> TopLevelWindows() override;
    bool IsWindow(TWindowHandle h) override;
    bool IsMinimized(TWindowHandle) override { return false; }
    void Restore(TWindowHandle) override {}
    TWindowHandle ForegroundWindow() override { return 0; }
    void RaiseAndActivate(TWindowHandle) override {}

private:
    QString FDir;
};
