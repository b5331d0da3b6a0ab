#pragma once
#include "runners/ActorState.h"

/// Knocked down: the fall plays at full speed whatever the frozen flag and carries the body;
/// the runner's own callback on the end of the clip makes it stand up.
class FallState : public ActorState {
public:
    explicit FallState(Actor* actor) : ActorState(actor, "fall", "fall") {}
    void OnEnter() override;
    void OnExit() override;
};
