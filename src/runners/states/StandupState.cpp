/*
 * Adds root motion to the base state's entry and takes it away again on exit.
 */
#include "runners/states/StandupState.h"

#include "runners/Actor.h"

void StandupState::OnEnter() {
    ActorState::OnEnter();
    actor->SetRootmotion(true);
}

void StandupState::OnExit() {
    actor->SetRootmotion(false);
}
