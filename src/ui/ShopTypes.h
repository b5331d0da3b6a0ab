#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the model shop's screens (the selector, the information panel and the
/// confirmation box) for content files.
void RegisterShopTypes(sf::TypeRegistry& registry);
