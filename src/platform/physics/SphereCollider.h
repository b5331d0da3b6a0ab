#pragma once
#include "platform/physics/Collider.h"

namespace sf {

/// A sphere collider, centred on `center` in the node's space.
class SphereCollider final : public Collider {
public:
    SF_COMPONENT(SphereCollider)

    /// Radius, units (scaled by the node's largest scale component).
    float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    btCollisionShape* CreateShape(const glm::vec3& scale) const override;
    float radius_ = 0.5f;
};

}  // namespace sf
