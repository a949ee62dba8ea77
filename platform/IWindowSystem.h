#pragma once
// Top-level windows of the desktop: the list, and bringing one to the front.
#include <QList>
#include <QString>

using TWindowHandle = quint64; // 0 = no window

struct TWindowInfo
{
    TWindowHandle Handle = 0;
    QString Title;
};

class IWindowSystem
{
public:
    virtual ~IWindowSystem() = default;
    // All top-level windows in the system's order (bottom to top where it has one).
    virtual QList<TWindowInfo> TopLevelWindows() = 0;
    virtual bool IsWindow(TWindowHandle h) = 0;
    virtual bool IsMinimized(TWindowHandle h) = 0;
    virtual void Restore(TWindowHandle h) = 0;
    virtual TWindowHandle ForegroundWindow() = 0;
    // Raises the window and asks for it to become the active one.
    virtual void RaiseAndActivate(TWindowHandle h) = 0;
};
