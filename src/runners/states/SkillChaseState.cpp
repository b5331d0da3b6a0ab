/*
 * Replaces only the last decision of the chase; ChaseState's tests for goal, freezing, lost target
 * and time still run first.
 */
#include "runners/states/SkillChaseState.h"

#include "runners/AttackSkillEnemy.h"

SkillChaseState::SkillChaseState(AttackSkillEnemy* enemy) : ChaseState(enemy), skillEnemy(enemy) {}

bool SkillChaseState::IsTransitionInChase(std::string& id) {
    if (!skillEnemy->IsAttackable() || !skillEnemy->IsTargetAttackable())
        return false;
    // Either result leaves the chase, so the chance is drawn once per strike and not on every
    // frame.
    id = skillEnemy->CheckSkillChance() ? "skill" : "attack";
    return true;
}
