#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the stage, result and option panels and the confirmation box for content files.
void RegisterMenuPanelTypes(sf::TypeRegistry& registry);
