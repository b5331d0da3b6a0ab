#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/rig/CameraPose.h"

namespace sf {

class CameraNoise;

/// One virtual camera of the rig: a place relative to a follow target and a point to look at
/// relative to a look-at target. Offsets are in world axes, so turning the target never swings
/// the view. Without a follow target it stays at its own node's place; without a look-at
/// target it looks along its node's forward.
///
/// While it is enabled on an active node it takes part in the rig: the camera brain drives the
/// real camera from the live virtual camera, the one of highest `priority` (of equal
/// priorities, the one enabled last). A noise channel (a CameraNoise on the same node) shakes
/// the live camera's pose on top of it.
class VirtualCamera : public Component {
public:
    SF_COMPONENT(VirtualCamera)

    /// Of the virtual cameras in play, the highest priority is live.
    int priority = 10;
    Ref<Node> follow;
    Ref<Node> lookAt;
    glm::vec3 followOffset{0.0f, 6.5f, -8.0f};  ///< from the follow target, metres
    glm::vec3 lookAtOffset{0.0f, 1.0f, 4.0f};   ///< from the look-at target, metres
    float fieldOfView = 55.0f;                  ///< degrees
    /// Time constants of the real camera's approach while this camera is live, seconds;
    /// 0 jumps at once.
    float positionDamping = 0.25f;
    float rotationDamping = 0.15f;
    /// Becoming live jumps straight to this camera instead of blending (a cut, for views whose
    /// way from the last one would pass through the scenery).
    bool cutIn = false;
    /// Looks along the way from the follow offset to the look-at offset whatever the target
    /// does, instead of at the target: the view never turns while it catches up.
    bool fixedAim = false;
    /// Degrees added to the field of view as it is, without damping: where zoom shakers write.
    float fieldOfViewOffset = 0.0f;

    /// The pose this camera wants now, before noise.
    CameraPose DesiredPose() const;
    /// The noise channel on this camera's node, or null.
    CameraNoise* GetNoise() const;
    /// The noise channel, added at rest (gains 0) when there is none.
    CameraNoise* AddNoise();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sf
