#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the match's components, stage records and enums for content files.
void RegisterMatchTypes(sf::TypeRegistry& registry);
