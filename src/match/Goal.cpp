/*
 * Answers geometric questions about the finish area in world axes; the node's rotation and scale
 * play no part.
 */
#include "match/Goal.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

bool Goal::IsGoal(const glm::vec3& position) const {
    // With the node at z 100 and a height of 10, this is true from z 95 on, however far past the
    // area.
    return position.z >= node()->position().z - height * 0.5f;
}

glm::vec3 Goal::GetRandomPoint() const {
    const glm::vec3 p = node()->position();
    const float r = engine().random().Range(-width / 2.0f, width / 2.0f);
    return {p.x + r, p.y, p.z + height * 0.5f};
}

float Goal::GetDistanceFromGoal(const glm::vec3& point) const {
    const glm::vec3 p = node()->position();
    const glm::vec3 right{1, 0, 0};
    const glm::vec3 forward{0, 0, 1};
    const glm::vec3 a = p - right * (width / 2.0f) + forward * (height / 2.0f);
    const glm::vec3 b = p + right * (width / 2.0f) + forward * (height / 2.0f);
    // The cross product with a unit vector along the edge gives the perpendicular distance, so
    // width must not be 0. It is unsigned and includes y: a point 3 short in z and 4 higher is 5
    // away.
    return glm::length(glm::cross(glm::normalize(a - b), point - b));
}
