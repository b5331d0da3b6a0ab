#pragma once
#include "runners/ActorState.h"

/// Dropped onto the start grid: the body falls onto its cell while "landing" plays; the end of
/// the clip makes the runner idle.
class EmergeState : public ActorState {
public:
    explicit EmergeState(Actor* actor);
    void OnEnter() override;
};
