/*
 * Builds a Bullet capsule from a radius and a total height, both kept at zero or above and scaled
 * with the node.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace sf {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius < 0 ? 0 : radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height < 0 ? 0 : height;
    ShapeChanged();
}

btCollisionShape* CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    const float radius = std::max(radius_ * std::max(std::abs(scale.x), std::abs(scale.z)), 1e-4f);
    // Radius 0.5 and height 2 leave a straight part of 1; height 0.8 leaves 0, a sphere.
    const float height = height_ * std::abs(scale.y);
    // Bullet's height is the straight part between the two half spheres.
    return new btCapsuleShape(radius, std::max(height - 2.0f * radius, 0.0f));
}

}  // namespace sf
