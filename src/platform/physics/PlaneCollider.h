#pragma once
#include "platform/physics/Collider.h"

namespace sf {

/// An endless static plane through the node's position (plus `center`), facing the node's up
/// axis: the simplest course ground. Planes never join a rigid body.
class PlaneCollider final : public Collider {
public:
    SF_COMPONENT(PlaneCollider)

private:
    btCollisionShape* CreateShape(const glm::vec3& scale) const override;
    bool canJoinBody() const override { return false; }
};

}  // namespace sf
