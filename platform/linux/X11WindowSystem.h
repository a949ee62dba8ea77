#pragma once
// Top-level windows of an X server through xcb and the EWMH properties. Without a
// window manager (no _NET_CLIENT_LIST) the children of the root window are the list.
#include "IWindowSystem.h"

#include <memory>

class TX11WindowSystem : public IWindowSystem
{
public:
    // nullptr when no X server answers (DISPLAY unset or unreachable).
    static std::unique_ptr<TX11WindowSystem> Connect(const QByteArray &display = {});
    ~TX11WindowSystem() override;

    QList<TWindowInfo> TopLevelWindows() override;
    bool IsWindow(TWindowHandle h) override;
    bool IsMinimized(TWindowHandle h) override;
    void Restore(TWindowHandle h) override;
    TWindowHandle ForegroundWindow() override;
    void RaiseAndActivate(TWindowHandle h) override;

private:
    struct TPrivate;
    explicit TX11WindowSystem(std::unique_ptr<TPrivate> d);
    std::unique_ptr<TPrivate> d;
};
