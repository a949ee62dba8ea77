#pragma once
// The Windows screen readers' services on Linux: their windows, automation object and controller
// library never exist here, so the JAWS and NVDA drivers report inactive.
#include "IComObjects.h"
#include "ILibraryLoader.h"
#include "IWindowSearch.h"

#include <QLibrary>

class TLinuxComObjects : public IComObjects
{
public:
    long Initialize(bool) override { return S_Ok; }
    void Uninitialize() override {}
    std::unique_ptr<IJawsApi> CreateJawsApi() override { return nullptr; }
};

// Windows of the JAWS and NVDA window classes exist only on Windows.
class TLinuxWindowSearch : public IWindowSearch
{
public:
    bool TopLevelWindowExists(const QString &, const std::optional<QString> &) const override { return false; }
};

// Shared libraries through the system's normal search (a Windows DLL name never loads here).
class TQtLibraryLoader : public ILibraryLoader
{
public:
    std::unique_ptr<ILoadedLibrary> Load(const QString &name) override;
};
