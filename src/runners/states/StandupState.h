#pragma once
#include "runners/ActorState.h"

/// Getting up after a fall; the animation carries the body, and the end of the clip (a callback
/// of the runner class) takes the runner on.
class StandupState : public ActorState {
public:
    explicit StandupState(Actor* actor) : ActorState(actor, "standup", "standup") {}
    void OnEnter() override;
    void OnExit() override;
};
