#pragma once
#include "match/EnemyManager.h"
#include "runners/Actor.h"

class ActorManager;

/// An AI runner: waits for the green light, runs, and stops when the light turns red.
///
/// So far the move and stop orders take effect at once; reaction delays, the goal run and the
/// chase come with the AI itself.
class Enemy : public Actor {
public:
    SF_COMPONENT(Enemy)

    EnemyManager::EnemyType type = EnemyManager::EnemyType::Common1;

    /// Difficulty scaling by the stage's four AI values.
    virtual void InitializeAI(ActorManager* actorManager, float aggresionMult,
                              float reactionDelayMult, float persistence,
                              float forceFollowPlayerChance);
    EnemyManager::EnemyType GetEnemyType() const { return type; }
    /// Green light: unless dead or at the goal, start moving.
    void TryMove();
    /// Red light: unless dead or at the goal, stop.
    void TryStop();

    void OnFinishAction() override;

protected:
    ActorManager* actorManager = nullptr;
    float aggresionMult = 1.0f;
    float reactionDelayMult = 1.0f;
    float persistence = 1.0f;
    float forceFollowPlayerChance = 0.0f;
};
