/*
 * Places an obstacle at random, knocks it away on the first qualifying touch and hides it once its
 * flight time is up. The touch handler sets isFlying, which starts the clock in Update and turns
 * later touches away.
 */
#include "match/Obstacle.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "runners/EffectSound.h"

void Obstacle::Awake() {
    if (randomizeTransform) {
        sf::Random& random = engine().random();
        // The band is centred on the placed position: a width of 10 gives an offset from -5 to 5.
        const float dx = random.Range(-width / 2.0f, width / 2.0f);
        node()->SetPosition(node()->position() + glm::vec3(dx, 0.0f, 0.0f));
        node()->SetEulerAngles({0.0f, random.Range(0.0f, 360.0f), 0.0f});
    }
    isFlying = false;
    currentTime = 0.0f;
}

void Obstacle::Update() {
    if (!isFlying)
        return;
    currentTime += engine().deltaTime();
    if (currentTime >= LIFETIME)
        node()->SetActive(false);
}

void Obstacle::OnTriggerEnter(sf::Collider& other) {
    sf::Node* toucher = other.node();
    // Once knocked away it no longer stands in anybody's way.
    if (isFlying || !(toucher->CompareTag("Actor") || toucher->CompareTag("Attack")))
        return;
    const glm::vec3 from = toucher->position();
    const glm::vec3 d = node()->position() - from;
    sf::Rigidbody* body = rigidbody.get();
    // A kinematic body ignores impulses, so this has to come before the pushes below.
    if (body)
        body->SetIsKinematic(false);
    if (sf::Collider* c = col.get())
        c->SetEnabled(false);
    if (sf::ParticleSystem* fx = hitVFX.get()) {
        // Detached first, because a child would vanish with the obstacle when its node is
        // deactivated.
        fx->node()->SetParent(nullptr, true);
        fx->Play();
    }
    PlayEffectSound("sfx_fall", 4);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The height difference is dropped, so the lift is the same for every touch. With d = (0, 3,
    // 1) the impulse is (0, 10, 10).
    const glm::vec3 impulse = glm::vec3(d.x + up.x, up.y, d.z + up.z) * 10.0f;
    if (body) {
        body->AddImpulse(impulse);
        // The same push once more at the toucher sets it spinning.
        body->AddImpulseAtPosition(impulse, from);
    }
    isFlying = true;
}
