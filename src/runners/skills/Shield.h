#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sf {
class Collider;
class Rigidbody;
}  // namespace sf

/// A tank's shield: carried without colliding, dropped once by the block, then it lies where
/// it came to rest.
class Shield : public sf::Component {
public:
    SF_COMPONENT(Shield)

    sf::Ref<sf::Rigidbody> rigidbody;
    float lifeTime = 1.0f;  ///< seconds it tumbles before it settles
    sf::Ref<sf::Collider> collider;
    float currentTime = 0.0f;
    bool isFalling = false;

    void Awake() override;
    void Update() override;

    /// Leaves the tank and drops to the ground.
    void Fall();
};
