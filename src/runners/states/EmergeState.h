#pragma once
#include "runners/ActorState.h"

/// Dropped onto the start grid: the runner falls onto its cell while the landing plays.
class EmergeState : public ActorState {
public:
    explicit EmergeState(Actor* actor) : ActorState(actor, "emerge", "landing") {}
};
