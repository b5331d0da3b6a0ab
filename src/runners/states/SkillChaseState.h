#pragma once
#include "runners/states/ChaseState.h"

class AttackSkillEnemy;

/// Chasing like ChaseState, but with the target in reach and the attack ready the runner may
/// use its skill instead of the attack; while its attack cools down it keeps chasing.
class SkillChaseState : public ChaseState {
public:
    explicit SkillChaseState(AttackSkillEnemy* enemy);

protected:
    bool IsTransitionInChase(std::string& id) override;

private:
    AttackSkillEnemy* skillEnemy;
};
