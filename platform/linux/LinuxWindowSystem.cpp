/*
 * Joins two window sources into one list and later uses the top bit of a handle to tell which
 * source it came from. Minimized state, restoring and raising exist for X windows only; a
 * published instance answers false or is left alone. Without an X connection the foreground window
 * is 0.
 */
#include "LinuxWindowSystem.h"

TLinuxWindowSystem::TLinuxWindowSystem(const QString &instanceDir, const QByteArray &display)
    : FX11(TX11WindowSystem::Connect(display)), FInstances(instanceDir)
{
}

QList<TWindowInfo> TLinuxWindowSystem::TopLevelWindows()
{
    QList<TWindowInfo> list;
    if (FX11)
        list = FX11->TopLevelWindows();
    for (TWindowInfo w : FInstances.TopLevelWindows()) {
        w.Handle |= InstanceBit;
        list << w;
    }
    return list;
}

bool TLinuxWindowSystem::IsWindow(TWindowHandle h)
{
    // The mark is taken off again because FInstances knows its handles without it.
    if (h & InstanceBit)
        return FInstances.IsWindow(h & ~InstanceBit);
    return FX11 && FX11->IsWindow(h);
}

bool TLinuxWindowSystem::IsMinimized(TWindowHandle h)
{
    return !(h & InstanceBit) && FX11 && FX11->IsMinimized(h);
}

void TLinuxWindowSystem::Restore(TWindowHandle h)
{
    if (!(h & InstanceBit) && FX11)
        FX11->Restore(h);
}

TWindowHandle TLinuxWindowSystem::ForegroundWindow()
{
    return FX11 ? FX11->ForegroundWindow() : 0;
}

void TLinuxWindowSystem::RaiseAndActivate(TWindowHandle h)
{
    if (!(h & InstanceBit) && FX11)
        FX11->RaiseAndActivate(h);
}
