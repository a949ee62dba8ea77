#pragma once
// Loading a shared library through the system's normal search and looking up its entry points.
#include <QString>
#include <functional>
#include <memory>

class ILoadedLibrary
{
public:
    virtual ~ILoadedLibrary() = default;
    // Entry points returning a 32-bit status: one taking a NUL-terminated UTF-16 text, one taking
    // nothing. Empty when the library has no such export.
    virtual std::function<int(const char16_t *)> TextEntry(const char *name) = 0;
    virtual std::function<int()> VoidEntry(const char *name) = 0;
};

class ILibraryLoader
{
public:
    virtual ~ILibraryLoader() = default;
    // None when the library cannot be loaded; dropping the result unloads it.
    virtual std::unique_ptr<ILoadedLibrary> Load(const QString &name) = 0;
};
