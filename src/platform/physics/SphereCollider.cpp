/*
 * Sizes a Bullet sphere from the radius and node scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace sf {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius < 0 ? 0 : radius;
    ShapeChanged();
}

btCollisionShape* SphereCollider::CreateShape(const glm::vec3& scale) const {
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; zero becomes 0.0001.
    return new btSphereShape(std::max(radius_ * s, 1e-4f));
}

}  // namespace sf
