#pragma once
#include "runners/ActorState.h"

class Enemy;

/// The AI runs after its target at 1.25 times its speed and attacks once the target is in
/// reach; it gives up when the chase time runs out, the target is lost or no longer
/// targetable, it reaches the goal region, or (this class) its own attack is still cooling
/// down when the target is in reach.
class ChaseState : public ActorState {
public:
    static constexpr float CHASE_SPEED_MULT = 1.25f;

    explicit ChaseState(Enemy* enemy);

    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    bool IsTransition(std::string& id) override;

    float GetCurrentTime() const { return currentTime; }

protected:
    /// The decision once the chase goes on and the runner is not frozen: stay (false) or the
    /// next state's id.
    virtual bool IsTransitionInChase(std::string& id);

    Enemy* enemy;
    float currentTime = 0.0f;
};
