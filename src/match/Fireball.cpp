/*
 * Flies a fireball at a moving runner by aiming afresh at its current position in each physics
 * step, until it arrives or the runner is gone. Both ends go through DestroySelf, which readies
 * the object for its next Shoot.
 */
#include "match/Fireball.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "runners/Actor.h"

Actor* Fireball::GetTarget() const {
    return flight.target.get();
}

void Fireball::FixedUpdate() {
    if (!flight.isActivated)
        return;
    Actor* actor = flight.target.get();
    if (!actor || !actor->node()->activeInHierarchy()) {
        OnTargetLost();
        return;
    }
    const glm::vec3 to = actor->node()->position();
    const glm::vec3 from = node()->position();
    const float distanceSq = glm::distance2(from, to);
    // Compares squares, 0.25 here, which avoids a root and keeps a zero distance out of the
    // division below.
    if (distanceSq <= COLLISION_DISTANCE * COLLISION_DISTANCE) {
        OnCollide(actor);
        return;
    }
    node()->LookAt(to);
    // At speed 50 and a step of 0.02 s it covers 1 unit: a quarter of the way from 4 units off.
    // From 0.8 units the fraction would be 1.25, and the cap stops it at the runner.
    const float fraction = std::min(speed * engine().deltaTime() / std::sqrt(distanceSq), 1.0f);
    node()->SetPosition(from + (to - from) * fraction);
}

void Fireball::Shoot(Actor* to) {
    if (to)
        node()->LookAt(to->node()->position());
    flight.target = to;
    flight.isActivated = true;
}

void Fireball::DestroySelf() {
    node()->SetActive(false);
    flight.target = nullptr;
    flight.isActivated = false;
}

void Fireball::OnTargetLost() {
    DestroySelf();
}

void Fireball::OnCollide(Actor* actor) {
    actor->Die();
    // Must come before DestroySelf, whose deactivation leads to OnDisable and empties the
    // listeners.
    onCollide.Invoke(actor->node()->position());
    DestroySelf();
}

void Fireball::OnDisable() {
    onCollide.RemoveAllListeners();
}
