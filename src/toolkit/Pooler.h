#pragma once
#include <initializer_list>
#include <span>
#include <string_view>

#include "toolkit/TemplatePool.h"

namespace Veltrix {

/// A pool of component copies keyed by template: `T` is a component type, every template and
/// every copy is a component on its own node. See TemplatePool for the rules.
template <class T>
class Pooler : public TemplatePool<T> {
    static_assert(std::is_base_of_v<sf::Component, T>, "Pooler<T> pools components");

public:
    Pooler() = default;
    Pooler(int preloadCount, std::span<const T* const> origins)
        : TemplatePool<T>(preloadCount, std::nullopt, origins) {}
    Pooler(int preloadCount, std::initializer_list<const T*> origins)
        : Pooler(preloadCount, std::span<const T* const>(origins.begin(), origins.size())) {}
    /// The holders are moved into the loaded scene named `sceneName`.
    Pooler(int preloadCount, std::string_view sceneName, std::span<const T* const> origins)
        : TemplatePool<T>(preloadCount, sceneName, origins) {}
    Pooler(int preloadCount, std::string_view sceneName, std::initializer_list<const T*> origins)
        : Pooler(preloadCount, sceneName,
                 std::span<const T* const>(origins.begin(), origins.size())) {}
};

}  // namespace Veltrix
