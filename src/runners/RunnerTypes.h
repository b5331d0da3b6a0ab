#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the runners, the character models and their enums for content files.
void RegisterRunnerTypes(sf::TypeRegistry& registry);
