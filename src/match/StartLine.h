#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sf {
class Collider;
}

/// Where the dangerous part of the course begins, with the wall that holds the runners on the
/// start grid until the race starts.
class StartLine : public sf::Component {
public:
    SF_COMPONENT(StartLine)

    float width = 10.0f;  ///< no effect on play
    float offset = 0.0f;  ///< along z from the line to where a runner counts as crossed
    /// The wall; the match deactivates its scene object when the race starts.
    sf::Ref<sf::Collider> startWall;

    /// True once `position` is at or beyond the line's z plus `offset`.
    bool IsCrossedStartLine(const glm::vec3& position) const;
};
