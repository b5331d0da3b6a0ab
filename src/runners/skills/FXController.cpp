#include "runners/skills/FXController.h"

#include <string_view>

#include "app/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Node.h"
#include "platform/render/ParticleSystem.h"
#include "runners/EffectSound.h"

namespace {

/// Copies of one foot's step sounding at once: a whole field running stays a patter under the
/// voices and hits. The pitch stays put, so footsteps draw nothing from the match's generator.
constexpr int kFootstepLimit = 3;
constexpr float kFootstepVolume = 0.6f;

/// The runner's own source when the scene gives one, else the clip through the sound player.
/// The name is a view: a string made of it would be on the heap with a standard library whose
/// strings keep fewer characters in place (the browser's keeps 10).
void PlayFootstep(sf::AudioSource* own, std::string_view clip) {
    if (own) {
        own->Play();
    } else if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->PlaySound(AudioManager::SoundType::Effect, clip, 1.0f, kFootstepVolume,
                               kFootstepLimit);
    }
}

}  // namespace

void FXController::SetAttackBone(sf::Node* bone) {
    sf::ParticleSystem* fx = hitVFX.get();
    if (!fx || !bone)
        return;
    sf::Node* n = fx->node();
    n->SetParent(bone, false);
    n->SetLocalPosition(glm::vec3(0.0f));
    n->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void FXController::PlayLandingFX() {
    if (sf::ParticleSystem* fx = landingVFX.get())
        fx->Play();
    PlayEffectSound("sfx_landing", 5);
}

void FXController::PlayFallFX() {
    if (sf::ParticleSystem* fx = fallVFX.get())
        fx->Play();
    PlayEffectSound("sfx_fall", 3);
}

void FXController::PlayHitFX(const glm::vec3& point) {
    if (sf::ParticleSystem* fx = hitVFX.get()) {
        fx->node()->SetPosition(point);
        fx->Play();
    }
    PlayEffectSound("sfx_attack_collide", 4);
}

void FXController::PlayEmergeSFX() {
    PlayEffectSound("sfx_emerge", 5);
}

void FXController::PlayDeathSFX() {
    PlayEffectSound("sfx_death", 3);
}

void FXController::PlayRightFootstepSFX() {
    PlayFootstep(footstepR.get(), "sfx_footstep_r");
}

void FXController::PlayLeftFootstepSFX() {
    PlayFootstep(footstepL.get(), "sfx_footstep_l");
}
