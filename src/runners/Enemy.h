#pragma once
#include <vector>

#include "match/EnemyManager.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "runners/Actor.h"

class ActorManager;

/// An AI runner: waits for the green light, heads for a random point of the goal, now and then
/// chases and attacks a runner ahead of it, and stops and moves on with a reaction delay when
/// the light changes. The stage scales its tuning through InitializeAI.
class Enemy : public Actor {
public:
    SF_COMPONENT(Enemy)

    static constexpr float DIFFICULTY_TO_CHASE_CHANCE_MULT = 1.0f;
    static constexpr float DIFFICULTY_TO_CHASE_CHECK_INTERVAL_DECREMENT = 0.2f;  ///< s per unit
    static constexpr float DIFFICULTY_TO_CHASE_START_DISTANCE_INCREMENT = 1.5f;  ///< units per unit
    static constexpr float DIFFICULTY_TO_CHASE_DURATION_INCREMENT = 1.0f;        ///< s per unit
    static constexpr float DIFFICULTY_TO_CHASE_FINISH_DISTANCE_INCREMENT = 1.0f;  ///< units
    static constexpr float DIFFICULTY_TO_STOP_DELAY_MULT = 1.0f;
    static constexpr float DIFFICULTY_TO_MOVE_DELAY_MULT = 1.0f;

    EnemyManager::EnemyType type = EnemyManager::EnemyType::Common1;
    float chaseChance = 0.2f;              ///< chance, per check, to look for a target
    float chaseCheckInterval = 2.0f;       ///< s of unfrozen onward running between checks
    float maxChaseStartDistance = 6.5f;    ///< units; farther runners are not chosen
    float minGoalCheckTime = 0.15f;        ///< s inside the goal region before stopping there
    float maxGoalCheckTime = 0.55f;        ///< s
    float maxChaseDuration = 3.5f;         ///< s of unfrozen chasing
    float maxChaseFinishDistance = 10.0f;  ///< units; a target farther away is lost
    float maxAttackDistance = 2.5f;        ///< units, reach of an attack
    float maxStopDelay = 2.0f;             ///< s, reaction delay at red light
    float minStopDelay = 0.6f;             ///< s
    float maxMoveDelay = 1.5f;             ///< s, reaction delay at green light
    float minMoveDelay = 0.4f;             ///< s
    float forceFollowPlayerChance = 0.0f;  ///< per candidate examined; set by InitializeAI
    /// The runner being chased, or none; a copy chases nobody.
    sf::FreshOnCopy<sf::Ref<Actor>> target;

    Enemy() = default;

    void Init(Ingame* ingame, Skill* skill, Goal* goal, StartLine* startLine, Model* model,
              const glm::vec3& initPosition) override;
    void InitialzeStates() override;
    void OnFinishAction() override;
    /// Difficulty scaling by the stage's four AI values, once per match.
    virtual void InitializeAI(ActorManager* actorManager, float aggresionMult,
                              float reactionDelayMult, float persistence,
                              float forceFollowPlayerChance);

    EnemyManager::EnemyType GetEnemyType() const { return type; }
    /// Green light: unless dead or at the goal, moves on after a random delay.
    void TryMove();
    /// Red light: unless dead or at the goal, freezes after a random delay (a falling or
    /// attacking runner as soon as it has finished).
    void TryStop();
    /// Makes, without starting them, the routines a light starts on this runner (its delayed
    /// move and stop) into `out`. A light starts them on the whole field in one frame; made for
    /// every runner while the course loads and then dropped, they leave their frames in the
    /// per-thread pool routines take frames from, so that frame takes no heap memory.
    void MakeReactions(std::vector<sf::Routine>& out);

    /// A random point across the far edge of the goal region.
    glm::vec3 GetGoal() const;
    float GetRandomGoalCheckTime() const;
    float GetChaseCheckInterval() const { return chaseCheckInterval; }
    float GetChaseChance() const { return chaseChance; }
    float GetMaxChaseDuration() const { return maxChaseDuration; }
    Actor* GetCurrentTarget() const { return target.get(); }

    /// Picks the nearest targetable runner level with or ahead of this one within reach, or,
    /// by chance, the player. True when a target is set.
    bool SearchTarget();
    void ForgetTarget() { target = nullptr; }
    bool IsTargetInSight() const;
    /// In reach, and in front within 30 degrees on the right (any angle on the left).
    bool IsTargetAttackable() const;

protected:
    /// False without a usable skill; otherwise true with probability `chance`.
    bool RollSkillChance(float chance);
    sf::Routine WaitAndMove();
    sf::Routine WaitAndStop();
    /// Not in "death", "fall" or "attack".
    bool IsStoppable() const;

    /// The match's roster, given by InitializeAI; a copy has none.
    struct Roster {
        ActorManager* actorManager = nullptr;
    };
    sf::FreshOnCopy<Roster> roster;
};
