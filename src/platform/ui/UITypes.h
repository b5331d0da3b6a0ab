#pragma once

namespace sf {
class TypeRegistry;
}

namespace sf::ui {

/// Registers the widgets, their enums and structs for content files.
void RegisterUITypes(TypeRegistry& registry);

}  // namespace sf::ui
