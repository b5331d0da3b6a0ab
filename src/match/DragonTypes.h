#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the dragon, its fireball and the engine components their templates use.
void RegisterDragonTypes(sf::TypeRegistry& registry);
