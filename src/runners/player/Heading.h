#pragma once
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/Node.h"

/// The node's heading in degrees about +y (0 along +z, 90 along +x), taken from where its
/// forward axis points, so a camera's pitch does not disturb it.
inline float HeadingOf(const sf::Node& node) {
    const glm::vec3 f = node.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
