/*
 * Sets the animation speed on each entry, so a runner frozen earlier also holds its pose in the
 * new state.
 */
#include "runners/ActorState.h"

#include "runners/Actor.h"

ActorState::ActorState(Actor* actor, std::string id, std::string animationName)
    : actor(actor), animationName(std::move(animationName)), id_(std::move(id)) {}

void ActorState::OnEnter() {
    if (!animationName.empty())
        actor->PlayAnimation(animationName);
    actor->SetAnimationSpeed(actor->IsFrozen() ? 0.0f : 1.0f);
    actor->Stop();
}
