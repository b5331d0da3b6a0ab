#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sf {
class AudioSource;
class ParticleSystem;
}  // namespace sf

/// A runner's effects and footsteps: landing dust, fall dust, the hit spark of its blows and
/// the sounds that go with them.
class FXController : public sf::Component {
public:
    SF_COMPONENT(FXController)

    sf::Ref<sf::ParticleSystem> landingVFX;
    sf::Ref<sf::ParticleSystem> fallVFX;
    sf::Ref<sf::ParticleSystem> hitVFX;
    /// The runner's own footstep sources; when left empty the steps ("sfx_footstep_r",
    /// "sfx_footstep_l") play through the application object's sound player.
    sf::Ref<sf::AudioSource> footstepR;
    sf::Ref<sf::AudioSource> footstepL;

    /// Hangs the hit effect on that bone, at its position and rotation.
    void SetAttackBone(sf::Node* bone);
    void PlayLandingFX();
    void PlayFallFX();
    void PlayHitFX(const glm::vec3& point);
    void PlayEmergeSFX();
    void PlayDeathSFX();
    /// On the run clip's "footR" and "footL" events.
    void PlayRightFootstepSFX();
    void PlayLeftFootstepSFX();
};
