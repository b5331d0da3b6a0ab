#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the title, the lobby, their panels and the screen switcher for content files.
void RegisterNavigationTypes(sf::TypeRegistry& registry);
