#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

/// The area the runners race to: a width (x) by height (z) rectangle centred on the node.
class Goal : public sf::Component {
public:
    SF_COMPONENT(Goal)

    float width = 10.0f;   ///< extent along world x
    float height = 10.0f;  ///< extent along world z

    /// Only z counts: true from the near edge on.
    bool IsGoal(const glm::vec3& position) const;
    /// A random point on the far edge.
    glm::vec3 GetRandomPoint() const;
    /// Distance from `point` to the line through the two far corners (independent of x).
    float GetDistanceFromGoal(const glm::vec3& point) const;
};
