#pragma once

namespace sf {
class TypeRegistry;
}

/// Registers the course objects (start line, goal, obstacles) for content files.
void RegisterCourseTypes(sf::TypeRegistry& registry);
