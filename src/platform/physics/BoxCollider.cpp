#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/physics/detail/BulletMath.h"

namespace sf {

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = glm::max(size, glm::vec3(0.0f));
    ShapeChanged();
}

btCollisionShape* BoxCollider::CreateShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(1e-4f));
    auto* box = new btBoxShape(detail::ToBt(half));
    // The margin lies inside the box; keep it thinner than the box itself.
    const float smallest = std::min({half.x, half.y, half.z});
    if (smallest < 2.0f * box->getMargin())
        box->setMargin(smallest * 0.5f);
    return box;
}

}  // namespace sf
