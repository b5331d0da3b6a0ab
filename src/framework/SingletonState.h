#pragma once
#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sf {
class Engine;
}

namespace Brindle::detail {

/// What a singleton type knows about its instance: one set per singleton type and per engine,
/// so worlds on other threads, and a new engine after an old one, each start afresh.
struct SingletonState {
    /// Set once the instance has been destroyed or the application quits; stays set.
    bool m_ShuttingDown = false;
    /// Guards lookup and creation; recursive because the new instance's Awake may ask again.
    std::recursive_mutex m_Lock;
    sf::Ref<sf::Component> m_Instance;
    /// An instance has been found or created (so losing it means it was destroyed).
    bool known = false;
};

/// The state of singleton type `type` in `engine`, made on first use. Call on the engine's
/// thread.
SingletonState& SingletonStateOf(sf::Engine& engine, std::type_index type);

/// The type's full name with the namespace, parts joined by '.': "Brindle.SceneController".
std::string FullTypeName(const std::type_info& type);

}  // namespace Brindle::detail
