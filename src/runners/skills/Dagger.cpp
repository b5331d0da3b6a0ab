/*
 * Flies a thrown dagger and ends its flight. Shoot stores the thrower and restarts the clock, and
 * FixedUpdate moves the node along its forward axis. Deactivating the node ends the flight, either
 * in Update at lifeTime or in OnTriggerEnter on touching an "Actor" node other than the thrower.
 */
#include "runners/skills/Dagger.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "runners/Actor.h"
#include "runners/EffectSound.h"
#include "runners/skills/Attacker.h"

void Dagger::Shoot(sf::Node* thrower) {
    attacker = thrower;
    currentTime = 0.0f;
    if (sf::TrailRenderer* t = trail.get())
        t->Clear();
}

void Dagger::FixedUpdate() {
    // At speed 30 and a deltaTime of 0.02 this moves 0.6 units.
    node()->Translate(node()->forward() * (speed * engine().deltaTime()));
}

void Dagger::Update() {
    currentTime += engine().deltaTime();
    if (currentTime >= lifeTime)
        node()->SetActive(false);
}

void Dagger::OnTriggerEnter(sf::Collider& other) {
    sf::Node* toucher = other.node();
    if (!toucher->CompareTag("Actor") || toucher == attacker.get())
        return;
    // A runner that cannot be targeted takes no hit, yet the touch still spends the dagger.
    if (Actor* runner = toucher->GetComponentInChildren<Actor>(); runner && runner->IsTargetable())
        runner->OnTakeAttack(
            Attacker::HitDirection(node()->position(), runner->GetPosition(), node()->forward()));
    // The effect stays where the dagger struck while the dagger itself is put away.
    if (sf::ParticleSystem* fx = hitVFX.get()) {
        fx->node()->SetParent(nullptr, true);
        fx->Play();
    }
    PlayEffectSound("sfx_dagger_collide", 4);
    node()->SetActive(false);
}
