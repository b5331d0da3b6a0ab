#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sf {
class Collider;
class ParticleSystem;
class TrailRenderer;
}  // namespace sf

/// A thrown dagger: flies straight along its facing and knocks down the first other runner it
/// touches; it is spent on that touch or when its lifetime runs out.
class Dagger : public sf::Component {
public:
    SF_COMPONENT(Dagger)

    float speed = 30.0f;    ///< units per second
    float lifeTime = 1.5f;  ///< seconds
    sf::Ref<sf::ParticleSystem> hitVFX;
    sf::Ref<sf::TrailRenderer> trail;
    sf::Ref<sf::Node> attacker;  ///< the thrower's model object, never hit
    float currentTime = 0.0f;    ///< seconds in flight

    /// Starts the flight; `attacker` is the object of the runner that threw it.
    void Shoot(sf::Node* attacker);

    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(sf::Collider& other) override;
};
