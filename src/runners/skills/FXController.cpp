#include "runners/skills/FXController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Node.h"
#include "platform/render/ParticleSystem.h"
#include "runners/EffectSound.h"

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
    if (sf::AudioSource* s = footstepR.get())
        s->Play();
}

void FXController::PlayLeftFootstepSFX() {
    if (sf::AudioSource* s = footstepL.get())
        s->Play();
}
