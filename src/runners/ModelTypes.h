#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the character models, their skill parts and effects, and the ModelType and
/// SkillType enums for content files.
void RegisterModelTypes(sf::TypeRegistry& registry);
