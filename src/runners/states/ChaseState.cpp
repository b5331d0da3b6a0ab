/*
 * Chases the enemy's current target: OnFixedUpdate steers, OnUpdate counts the unfrozen chase
 * time, and IsTransition settles the general reasons to leave before asking IsTransitionInChase,
 * which subclasses may replace.
 */
#include "runners/states/ChaseState.h"

#include "platform/core/Engine.h"
#include "runners/Enemy.h"

ChaseState::ChaseState(Enemy* enemy) : ActorState(enemy, "chase", "run"), enemy(enemy) {}

void ChaseState::OnEnter() {
    ActorState::OnEnter();
    currentTime = 0.0f;
}

void ChaseState::OnExit() {
    // OnwardState moves to "chase" whenever the enemy has a target, so one kept here would start
    // the next chase at once.
    enemy->ForgetTarget();
}

void ChaseState::OnUpdate() {
    if (!enemy->IsFrozen())
        currentTime += enemy->engine().deltaTime();
}

void ChaseState::OnFixedUpdate() {
    if (enemy->IsFrozen())
        return;
    const Actor* target = enemy->GetCurrentTarget();
    if (!target)
        return;
    enemy->Move(enemy->GetHorizontalDirectionTo(target->GetPosition()) * CHASE_SPEED_MULT);
}

bool ChaseState::IsTransition(std::string& id) {
    // The goal is checked before the frozen flag, so a frozen runner in the goal still leaves the
    // chase.
    if (enemy->IsGoal()) {
        id = "onward";
        return true;
    }
    if (enemy->IsFrozen())
        return false;
    const Actor* target = enemy->GetCurrentTarget();
    // The null test comes first because IsTargetable is called on the target itself.
    if (!target || !enemy->IsTargetInSight() || !target->IsTargetable() ||
        currentTime >= enemy->GetMaxChaseDuration()) {
        id = "onward";
        return true;
    }
    return IsTransitionInChase(id);
}

bool ChaseState::IsTransitionInChase(std::string& id) {
    if (!enemy->IsTargetAttackable())
        return false;
    id = enemy->IsAttackable() ? "attack" : "onward";
    return true;
}
