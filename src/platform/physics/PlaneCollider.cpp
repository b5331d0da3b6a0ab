/*
 * Builds an infinite plane with normal +Y through the shape's origin, whatever the scale.
 */
#include "platform/physics/PlaneCollider.h"

#include <btBulletCollisionCommon.h>

namespace sf {

btCollisionShape* PlaneCollider::CreateShape(const glm::vec3& /*scale*/) const {
    return new btStaticPlaneShape(btVector3(0, 1, 0), 0);
}

}  // namespace sf
