/*
 * Opens and closes the slash's hit volume and answers its hits with a particle effect and a sound;
 * Awake must have connected the volume for hits to be heard.
 */
#include "runners/SlashModel.h"

#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "runners/EffectSound.h"
#include "runners/skills/Attacker.h"

SlashModel::~SlashModel() {
    // The listener captures this model, so it must go before the model does. A copy starts with
    // fresh wiring and removes nothing it did not add.
    if (Attacker* volume = attacker.get(); volume && wiring.listening)
        volume->onAttack.RemoveListener(wiring.hitListener);
}

void SlashModel::Awake() {
    Attacker* volume = attacker.get();
    if (!volume)
        return;
    volume->Init(selfCollider.get());
    wiring.hitListener =
        volume->onAttack.AddListener([this](const glm::vec3& point) { PlayHitFX(point); });
    wiring.listening = true;
}

void SlashModel::OnStartAttack() {
    if (Attacker* volume = attacker.get()) {
        volume->node()->SetActive(true);
        volume->ResetAttack();
    }
}

void SlashModel::OnFinishAttack() {
    if (Attacker* volume = attacker.get())
        volume->node()->SetActive(false);
}

void SlashModel::PlayHitFX(const glm::vec3& point) {
    if (sf::ParticleSystem* fx = hitVFX.get()) {
        fx->node()->SetPosition(point);
        fx->Play();
    }
    PlayEffectSound("sfx_attack_collide", 4);
}
