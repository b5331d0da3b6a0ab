/*
 * Stops the runner, starts a death clip and leaves it frozen with root motion on; the class has no
 * OnExit of its own to undo either.
 */
#include "runners/states/DeathState.h"

#include <string>

#include "platform/core/Engine.h"
#include "runners/Actor.h"

void DeathState::OnEnter() {
    actor->Stop();
    const int pick = actor->engine().random().Range(0, 3);
    // The clip names count from 1, so a pick of 0 plays "death1".
    actor->PlayAnimation("death" + std::to_string(pick + 1));
    actor->SetAnimationSpeed(1.0f);
    actor->Freeze(true);
    actor->SetRootmotion(true);
    actor->PlayDeathSFX();
}
