#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sf {

/// Implemented by a component that moves its node on behalf of an animator's root motion (the
/// rigid body does it through the physics step, so moves stay collision-aware). Without one,
/// the animator moves the node itself.
class RootMotionReceiver {
public:
    virtual ~RootMotionReceiver() = default;
    /// World-space displacement and rotation change produced by animation this frame.
    virtual void ApplyRootMotion(const glm::vec3& worldDelta, const glm::quat& deltaRotation) = 0;
};

}  // namespace sf
