/*
 * Entry bypasses ActorState::OnEnter and sets clip and speed itself; root motion stays on until
 * OnExit.
 */
#include "runners/states/FallState.h"

#include "runners/Actor.h"

void FallState::OnEnter() {
    actor->PlayAnimation(animationName);
    actor->SetAnimationSpeed(1.0f);
    actor->Stop();
    actor->SetRootmotion(true);
}

void FallState::OnExit() {
    actor->SetRootmotion(false);
}
