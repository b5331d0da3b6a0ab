#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

class Actor;

/// A pooled homing shot of the dragon. Once shot it flies at its runner in the physics step and
/// kills it on arrival; it frees itself (deactivates its node) when it arrives or when the
/// runner is gone or inactive.
class Fireball : public sf::Component {
public:
    SF_COMPONENT(Fireball)

    /// Arrival distance to the runner's position, units.
    static constexpr float COLLISION_DISTANCE = 0.5f;

    /// Flight speed, units per second.
    float speed = 50.0f;
    /// Raised on arrival with the runner's position. Emptied whenever the node is deactivated,
    /// so each reuse starts without the last user's listeners; a copy has none.
    sf::FreshOnCopy<sf::Event<glm::vec3>> onCollide;

    Fireball() = default;

    void FixedUpdate() override;
    /// Turns to the runner and starts homing in on it.
    virtual void Shoot(Actor* to);
    /// Deactivates the node (back to its pool) and forgets the target.
    virtual void DestroySelf();
    virtual void OnTargetLost();
    /// Kills the runner, reports where, and frees the fireball.
    virtual void OnCollide(Actor* actor);

    void OnDisable() override;

    bool IsActivated() const { return flight.isActivated; }
    Actor* GetTarget() const;

private:
    struct Flight {
        bool isActivated = false;
        sf::Ref<Actor> target;
    };
    sf::FreshOnCopy<Flight> flight;
};
