#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sf {

/// Where a camera stands and looks, and how wide it sees.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 55.0f;  ///< vertical, degrees
};

/// Moves `current` a frame of `deltaTime` seconds towards `target`: an exponential approach
/// with the given time constants (seconds; 0 jumps at once), independent of the frame rate.
CameraPose DampPose(const CameraPose& current, const CameraPose& target, float positionDamping,
                    float rotationDamping, float deltaTime);

/// The rotation whose forward (+z) points along `forward` with its up as near to world +y as
/// it can be; the identity for a zero vector.
glm::quat LookRotation(const glm::vec3& forward);

}  // namespace sf
