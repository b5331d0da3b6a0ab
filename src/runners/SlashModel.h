#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "runners/Model.h"

namespace sf {
class ParticleSystem;
}
class Attacker;

/// A model with the slash: a dash whose own hit volume knocks down whoever it sweeps through.
class SlashModel : public Model {
public:
    SF_COMPONENT(SlashModel)

    sf::Ref<Attacker> attacker;          ///< the slash volume, inactive outside the window
    sf::Ref<sf::ParticleSystem> hitVFX;  ///< played where the slash lands
    float currentSlashDelay = 0.0f;      ///< unused

    SlashModel() = default;
    ~SlashModel() override;

    void Awake() override;

    /// Opens the slash window: the volume is live and has hit nobody yet.
    void OnStartAttack();
    void OnFinishAttack();
    void PlayHitFX(const glm::vec3& point);

private:
    struct Wiring {
        sf::ListenerId hitListener = 0;
        bool listening = false;
    };
    sf::FreshOnCopy<Wiring> wiring;
};
