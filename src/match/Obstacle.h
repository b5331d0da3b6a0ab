#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sf {
class Collider;
class ParticleSystem;
class Rigidbody;
}  // namespace sf

/// Breakable cover on the course: it hides runners from the dragon until a runner or an attack
/// touches it, then it flies off and vanishes a few seconds later.
///
/// `col` is the solid collider on the "Obstacle" layer that blocks runners and the dragon's
/// sight. Touches arrive through a trigger collider on the same body (two solid colliders do not
/// report touches), so the obstacle's node carries a slightly larger trigger as well.
class Obstacle : public sf::Component {
public:
    SF_COMPONENT(Obstacle)

    static constexpr float LIFETIME = 5.0f;  ///< seconds from the knock to vanishing

    float width = 10.0f;                 ///< band along x in which the position is randomised
    sf::Ref<sf::Rigidbody> rigidbody;    ///< kinematic while it stands
    sf::Ref<sf::Collider> col;           ///< switched off when it is knocked away
    sf::Ref<sf::ParticleSystem> hitVFX;  ///< a child until it is played
    bool randomizeTransform = true;      ///< random x offset and heading on creation
    float currentTime = 0.0f;            ///< seconds since it was knocked away
    bool isFlying = false;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(sf::Collider& other) override;
};
