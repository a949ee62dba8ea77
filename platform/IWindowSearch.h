#pragma once
// Search for a top-level window of any process by class name and optional title.
#include <QString>
#include <optional>

class IWindowSearch
{
public:
    virtual ~IWindowSearch() = default;
    // Without a title any title matches.
    virtual bool TopLevelWindowExists(const QString &className,
                                      const std::optional<QString> &title = std::nullopt) const = 0;
};
