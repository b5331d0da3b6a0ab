#pragma once
#include <initializer_list>
#include <span>
#include <string_view>

#include "toolkit/TemplatePool.h"

namespace Veltrix {

extern template class TemplatePool<sf::Node>;

/// A pool of node copies keyed by template node. See TemplatePool for the rules.
class SceneObjectPooler : public TemplatePool<sf::Node> {
public:
    SceneObjectPooler() = default;
    SceneObjectPooler(int preloadCount, std::span<const sf::Node* const> origins);
    SceneObjectPooler(int preloadCount, std::initializer_list<const sf::Node*> origins);
    /// The holders are moved into the loaded scene named `sceneName`.
    SceneObjectPooler(int preloadCount, std::string_view sceneName,
                      std::span<const sf::Node* const> origins);
    SceneObjectPooler(int preloadCount, std::string_view sceneName,
                      std::initializer_list<const sf::Node*> origins);
};

}  // namespace Veltrix
