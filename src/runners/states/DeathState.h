#pragma once
#include "runners/ActorState.h"

/// Burnt: the runner lies still for the rest of the match.
class DeathState : public ActorState {
public:
    explicit DeathState(Actor* actor) : ActorState(actor, "death", "") {}
    void OnEnter() override;
};
