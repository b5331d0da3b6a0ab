#pragma once
#include "runners/states/OnwardState.h"

class SprintSkillEnemy;

/// Heading for the goal like OnwardState, and rolling the sprint every unfrozen frame in which
/// the skill is usable; the runner keeps heading for the goal while it sprints.
class SkillOnwardState : public OnwardState {
public:
    explicit SkillOnwardState(SprintSkillEnemy* enemy);

protected:
    void OnUnfrozenUpdate() override;

private:
    SprintSkillEnemy* sprinter;
};
