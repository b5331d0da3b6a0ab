#pragma once
#include "runners/ActorState.h"

/// Standing still; something outside (the AI's move order, a direct call) takes the runner out.
class IdleState : public ActorState {
public:
    explicit IdleState(Actor* actor) : ActorState(actor, "idle", "idle") {}
};
