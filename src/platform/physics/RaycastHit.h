#pragma once
#include <glm/vec3.hpp>

namespace sf {

class Collider;
class Rigidbody;

/// What a ray cast hit first.
struct RaycastHit {
    glm::vec3 point{0.0f};   ///< world point of the hit
    glm::vec3 normal{0.0f};  ///< world surface normal at the hit, unit length
    float distance = 0.0f;   ///< from the ray's origin to the point, units
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;  ///< the hit collider's body, or null
};

/// Whether a query sees trigger colliders.
enum class TriggerQuery { Ignore, Collide };

}  // namespace sf
