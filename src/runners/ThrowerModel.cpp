/*
 * Swaps the dagger shown in the hand for the one that flies: it reads the hand position, hides the
 * shown dagger, then places, aims, detaches and shoots the other.
 */
#include "runners/ThrowerModel.h"

#include "platform/core/Node.h"
#include "runners/EffectSound.h"
#include "runners/skills/Dagger.h"

void ThrowerModel::Throw() {
    PlayEffectSound("sfx_dagger_shoot", 3);
    Dagger* thrown = dagger.get();
    if (!thrown)
        return;
    sf::Node* hand = fakeDagger.get();
    // Without a shown dagger the throw starts at the model's own position.
    const glm::vec3 start = hand ? hand->position() : node()->position();
    if (hand)
        hand->SetActive(false);
    sf::Node* flying = thrown->node();
    flying->SetActive(true);
    flying->SetPosition(start);
    flying->LookAt(start + node()->forward());
    // It flies in world space from here on, whatever its thrower does.
    flying->SetParent(nullptr, true);
    thrown->Shoot(node());
}
