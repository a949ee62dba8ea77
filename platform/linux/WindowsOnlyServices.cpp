/*
 * Opens a shared library by name and hands out its functions by symbol name. Load returns null
 * when the library cannot be opened; otherwise the returned object holds it and unloads it when
 * destroyed, so no entry may be called after that.
 */
#include "WindowsOnlyServices.h"

namespace {

class TQtLoadedLibrary : public ILoadedLibrary
{
public:
    explicit TQtLoadedLibrary(std::unique_ptr<QLibrary> lib) : FLib(std::move(lib)) {}
    ~TQtLoadedLibrary() override { FLib->unload(); }
    std::function<int(const char16_t *)> TextEntry(const char *name) override
    {
        using TFn = int (*)(const char16_t *);
        // An unknown symbol resolves to null and becomes an empty function, which callers can test
        // for.
        if (auto fn = reinterpret_cast<TFn>(FLib->resolve(name)))
            return fn;
        return {};
    }
    std::function<int()> VoidEntry(const char *name) override
    {
        using TFn = int (*)();
        if (auto fn = reinterpret_cast<TFn>(FLib->resolve(name)))
            return fn;
        return {};
    }

private:
    std::unique_ptr<QLibrary> FLib;
};

} // namespace

std::unique_ptr<ILoadedLibrary> TQtLibraryLoader::Load(const QString &name)
{
    auto lib = std::make_unique<QLibrary>(name);
    if (!lib->load())
        return nullptr;
    return std::make_unique<TQtLoadedLibrary>(std::move(lib));
}
