#pragma once
#include "platform/physics/Collider.h"

namespace sf {

/// A box collider, centred on `center` in the node's space.
class BoxCollider final : public Collider {
public:
    SF_COMPONENT(BoxCollider)

    /// Full edge lengths along the node's x, y and z, units (scaled with the node).
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

private:
    btCollisionShape* CreateShape(const glm::vec3& scale) const override;
    glm::vec3 size_{1.0f};
};

}  // namespace sf
