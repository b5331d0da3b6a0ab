#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the dragon, its fireball and the physics components their templates use.
void RegisterDragonTypes(sf::TypeRegistry& registry);
