#pragma once
#include "runners/ActorState.h"

/// Burnt: the runner plays one of three deaths and lies still for the rest of the match.
class DeathState : public ActorState {
public:
    explicit DeathState(Actor* actor) : ActorState(actor, "death", "") {}
    void OnEnter() override;
};
