#pragma once

namespace sf {
class TypeRegistry;
}

namespace Brindle::UI {

/// Registers the panel framework's components and the flow stack asset for content files.
void RegisterUIFrameworkTypes(sf::TypeRegistry& registry);

}  // namespace Brindle::UI
