/*
 * Steers toward a goal point fetched on each entry. OnUpdate advances the timers and may look for
 * a target, and IsTransition then turns the results into "goal" or "chase".
 */
#include "runners/states/OnwardState.h"

#include "platform/core/Engine.h"
#include "runners/Enemy.h"

OnwardState::OnwardState(Enemy* enemy) : ActorState(enemy, "onward", "run"), enemy(enemy) {}

void OnwardState::OnEnter() {
    ActorState::OnEnter();
    goal = enemy->GetGoal();
    goal.y = 0.0f;
    currentTime = 0.0f;
    currentGoalTime = 0.0f;
    randomGoalCheckTime = enemy->GetRandomGoalCheckTime();
}

void OnwardState::OnUpdate() {
    if (enemy->IsFrozen())
        return;
    OnUnfrozenUpdate();
    const float dt = enemy->engine().deltaTime();
    currentTime += dt;
    // Goal time adds up over separate visits to the region and starts again only on the next
    // entry.
    if (enemy->IsGoal())
        currentGoalTime += dt;
    if (currentTime >= enemy->GetChaseCheckInterval()) {
        // The timer restarts whatever the roll gives, so a failed roll waits a full interval; with
        // a chance of 0.3, a roll of 0.25 searches and 0.5 does not.
        currentTime = 0.0f;
        if (enemy->engine().random().Value() <= enemy->GetChaseChance())
            enemy->SearchTarget();
    }
}

void OnwardState::OnFixedUpdate() {
    if (enemy->IsFrozen())
        return;
    enemy->Move(enemy->GetHorizontalDirectionTo(goal));
}

bool OnwardState::IsTransition(std::string& id) {
    // Tested before the target, so a runner that has finished does not start another chase.
    if (currentGoalTime >= randomGoalCheckTime) {
        id = "goal";
        return true;
    }
    if (enemy->IsFrozen() || !enemy->GetCurrentTarget())
        return false;
    id = "chase";
    return true;
}
