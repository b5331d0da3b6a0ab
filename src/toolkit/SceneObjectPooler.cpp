/*
 * Gives the node pool its constructors, which all end in TemplatePool's constructor, where each
 * template is preloaded in the order given.
 */
#include "toolkit/SceneObjectPooler.h"

namespace Veltrix {

// Matches the extern declaration in the header: other files rely on this one instantiation, and
// without it they would fail to link.
template class TemplatePool<sf::Node>;

SceneObjectPooler::SceneObjectPooler(int preloadCount, std::span<const sf::Node* const> origins)
    : TemplatePool(preloadCount, std::nullopt, origins) {}

// The span only views the list's array, which lives until the constructor call ends.
SceneObjectPooler::SceneObjectPooler(int preloadCount,
                                     std::initializer_list<const sf::Node*> origins)
    : SceneObjectPooler(preloadCount,
                        std::span<const sf::Node* const>(origins.begin(), origins.size())) {}

SceneObjectPooler::SceneObjectPooler(int preloadCount, std::string_view sceneName,
                                     std::span<const sf::Node* const> origins)
    : TemplatePool(preloadCount, sceneName, origins) {}

SceneObjectPooler::SceneObjectPooler(int preloadCount, std::string_view sceneName,
                                     std::initializer_list<const sf::Node*> origins)
    : SceneObjectPooler(preloadCount, sceneName,
                        std::span<const sf::Node* const>(origins.begin(), origins.size())) {}

}  // namespace Veltrix
