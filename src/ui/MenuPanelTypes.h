#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the stage, result and option panels for content files (the confirmation box they
/// use is the shop's).
void RegisterMenuPanelTypes(sf::TypeRegistry& registry);
