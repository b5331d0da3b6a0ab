#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

/// Where the real camera stands and looks, and how wide it sees.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 55.0f;  ///< vertical, degrees
};

/// One virtual camera of the rig: a place relative to a follow target and a point to look at
/// relative to a look-at target. Offsets are in world axes, so turning the runner never swings
/// the view (the controls are relative to the camera's heading; a camera that turned with the
/// runner would feed every turn back into the steering). Without a follow target it stays at
/// its own node's place; without a look-at target it looks along its node's forward.
class VirtualCamera : public sf::Component {
public:
    SF_COMPONENT(VirtualCamera)

    sf::Ref<sf::Node> follow;
    sf::Ref<sf::Node> lookAt;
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
    /// does, instead of at the target: the view never turns, so controls that are relative to
    /// it keep their meaning while the camera catches up with a runner running sideways.
    bool fixedAim = false;

    /// The pose this camera wants now.
    CameraPose DesiredPose() const;
};

/// Moves `current` a frame of `deltaTime` seconds towards `target`: an exponential approach
/// with the camera's time constants, independent of the frame rate.
CameraPose DampPose(const CameraPose& current, const CameraPose& target, float positionDamping,
                    float rotationDamping, float deltaTime);
