#pragma once
#include "platform/core/Object.h"
#include "runners/Model.h"

class Shield;

/// A model with a shield that blocks the first hit of the match.
class TankModel : public Model {
public:
    SF_COMPONENT(TankModel)

    sf::Ref<Shield> shield;  ///< carried until the block drops it

    /// While the shield skill is usable the runner blocks (its skill state) instead of falling.
    void OnTakeAttack(Actor* actor, const glm::vec3& dir) override;
    /// Lets the shield fall; from then on the model runs 1 unit per second faster.
    void DropShield();
};
