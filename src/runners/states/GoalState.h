#pragma once
#include "runners/ActorState.h"

/// At the goal: the runner dances for the rest of the match and announces it once on entry.
class GoalState : public ActorState {
public:
    explicit GoalState(Actor* actor) : ActorState(actor, "goal", "") {}
    void OnEnter() override;
};
