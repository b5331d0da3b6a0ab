/*
 * Connects a slash volume to the model that owns it. Awake gives the volume the model's own
 * collider to ignore and subscribes PlayHitFX to its hits. The start and finish calls then switch
 * the volume's node on and off.
 */
#include "runners/SlashModel.h"

#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "runners/EffectSound.h"
#include "runners/skills/Attacker.h"

// hitListener and listening keep their defaults, so the copy cannot remove a subscription it did
// not make.
SlashModel::SlashModel(const SlashModel& other)
    : Model(other),
      attacker(other.attacker),
      hitVFX(other.hitVFX),
      currentSlashDelay(other.currentSlashDelay) {}

SlashModel::~SlashModel() {
    // The listener captures this, so it must not outlive the model.
    if (Attacker* volume = attacker.get(); volume && listening)
        volume->onAttack.RemoveListener(hitListener);
}

void SlashModel::Awake() {
    Attacker* volume = attacker.get();
    if (!volume)
        return;
    volume->Init(selfCollider.get());
    hitListener =
        volume->onAttack.AddListener([this](const glm::vec3& point) { PlayHitFX(point); });
    listening = true;
}

void SlashModel::OnStartAttack() {
    if (Attacker* volume = attacker.get()) {
        volume->node()->SetActive(true);
        // Without this, runners struck in the previous window would be skipped in the new one.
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
