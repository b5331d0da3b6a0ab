/*
 * Flies a pooled shot at a moving runner. Shoot arms it, FixedUpdate then steers at the target's
 * current position until it arrives or the target disappears, and both outcomes end in
 * DestroySelf, which leaves the object ready for another Shoot.
 */
#include "match/Fireball.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "runners/Actor.h"

Fireball::Fireball(const Fireball& other) : sf::Component(other), speed(other.speed) {}

Actor* Fireball::GetTarget() const {
    return target.get();
}

void Fireball::FixedUpdate() {
    if (!isActivated)
        return;
    Actor* actor = target.get();
    // The target is checked in each step because it can be destroyed or deactivated in mid-flight.
    if (!actor || !actor->node()->activeInHierarchy()) {
        OnTargetLost();
        return;
    }
    const glm::vec3 to = actor->node()->position();
    const glm::vec3 from = node()->position();
    const float distanceSq = glm::distance2(from, to);
    if (distanceSq <= COLLISION_DISTANCE * COLLISION_DISTANCE) {
        OnCollide(actor);
        return;
    }
    node()->LookAt(to);
    // The step is a share of the remaining way, capped at 1 so that it cannot overshoot. At speed
    // 50, a 0.02 s step covers 1 unit, so 10 units away the fraction is 0.1. The arrival test
    // above keeps the divisor above 0.5.
    const float fraction = std::min(speed * engine().deltaTime() / std::sqrt(distanceSq), 1.0f);
    node()->SetPosition(from + (to - from) * fraction);
}

void Fireball::Shoot(Actor* to) {
    if (to)
        node()->LookAt(to->node()->position());
    target = to;
    isActivated = true;
}

void Fireball::DestroySelf() {
    node()->SetActive(false);
    target = nullptr;
    isActivated = false;
}

void Fireball::OnTargetLost() {
    DestroySelf();
}

void Fireball::OnCollide(Actor* actor) {
    actor->Die();
    // Must come before DestroySelf: deactivating the node leads to OnDisable, which drops the
    // listeners.
    onCollide.Invoke(actor->node()->position());
    DestroySelf();
}

void Fireball::OnDisable() {
    onCollide.RemoveAllListeners();
}
