#pragma once
#include "platform/physics/Collider.h"

namespace sf {

/// A capsule along the node's y axis, centred on `center`: the usual runner body.
class CapsuleCollider final : public Collider {
public:
    SF_COMPONENT(CapsuleCollider)

    /// Radius of the rounded ends, units (scaled by the larger of the node's x and z scale).
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total height including both ends, units (scaled by the node's y scale); never less than
    /// twice the radius.
    float height() const { return height_; }
    void SetHeight(float height);

private:
    btCollisionShape* CreateShape(const glm::vec3& scale) const override;
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace sf
