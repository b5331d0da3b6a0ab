#pragma once
#include "runners/ActorState.h"

/// Using the runner's skill: the skill plays its own clip (or takes effect at once) and its
/// callback on the end of the clip takes the runner on.
class SkillState : public ActorState {
public:
    explicit SkillState(Actor* actor) : ActorState(actor, "skill", "") {}
    void OnEnter() override;
    void OnExit() override;
};
