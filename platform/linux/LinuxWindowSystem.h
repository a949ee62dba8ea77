#pragma once
// The desktop's windows: those of the X server when there is one, followed by the
// titles our own instances publish (see TInstanceWindows), so that instances that
// talk to Wayland directly are found even where DISPLAY names an XWayland server.
#include "IWindowSystem.h"
#include "InstanceWindows.h"
#include "X11WindowSystem.h"

class TLinuxWindowSystem : public IWindowSystem
{
public:
    // instanceDir: where TLinuxSingleInstance keeps its lock files.
    explicit TLinuxWindowSystem(const QString &instanceDir, const QByteArray &display = {});
    bool HasX11() const { return FX11 != nullptr; }

    QList<TWindowInfo> TopLevelWindows() override;
    bool IsWindow(TWindowHandle h) override;
    bool IsMinimized(TWindowHandle h) override;
    void Restore(TWindowHandle h) override;
    TWindowHandle ForegroundWindow() override;
    void RaiseAndActivate(TWindowHandle h) override;

    // Published instances get handles with this bit set; X window ids never have it.
    static constexpr TWindowHandle InstanceBit = TWindowHandle(1) << 63;

private:
    std::unique_ptr<TX11WindowSystem> FX11;
    TInstanceWindows FInstances;
};
