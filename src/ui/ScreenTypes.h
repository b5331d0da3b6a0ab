#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the game's screens and panels (the HUD, its buttons, the match's panels) for
/// content files.
void RegisterScreenTypes(sf::TypeRegistry& registry);
