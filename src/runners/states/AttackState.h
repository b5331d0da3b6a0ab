#pragma once
#include "runners/ActorState.h"

/// A melee attack: the clip carries the body forward and opens and closes the hit window on
/// its "attackOn" and "attackOff" events; the end of the clip takes the runner on.
class AttackState : public ActorState {
public:
    explicit AttackState(Actor* actor);
    void OnEnter() override;
    /// Closes the window even when "attackOff" never came (the runner was hit meanwhile).
    void OnExit() override;
};
