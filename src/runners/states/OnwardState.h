#pragma once
#include <glm/vec3.hpp>

#include "runners/ActorState.h"

class Enemy;

/// The AI heads for a random point across the far edge of the goal, now and then looks for a
/// runner to chase, and finishes once it has spent its goal check time inside the goal region.
/// Frozen time counts for none of its timers.
class OnwardState : public ActorState {
public:
    explicit OnwardState(Enemy* enemy);

    void OnEnter() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    bool IsTransition(std::string& id) override;

    const glm::vec3& GetGoalPoint() const { return goal; }
    float GetCurrentGoalTime() const { return currentGoalTime; }
    float GetRandomGoalCheckTime() const { return randomGoalCheckTime; }

protected:
    /// Runs each unfrozen frame before the timers.
    virtual void OnUnfrozenUpdate() {}

    Enemy* enemy;
    glm::vec3 goal{0.0f};  ///< the point headed for, at height 0
    float currentTime = 0.0f;
    float currentGoalTime = 0.0f;
    float randomGoalCheckTime = 0.0f;
};
