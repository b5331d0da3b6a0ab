#pragma once
#include "platform/core/Object.h"
#include "runners/Model.h"

class Dagger;

/// A model that throws its dagger once.
class ThrowerModel : public Model {
public:
    SF_COMPONENT(ThrowerModel)

    sf::Ref<Dagger> dagger;        ///< inactive in the hand until thrown
    sf::Ref<sf::Node> fakeDagger;  ///< the dagger shown in the hand

    /// The dagger leaves the hand where the shown one was and flies along the model's facing.
    void Throw();
};
