#pragma once
#include "runners/Enemy.h"

/// An AI runner that may sprint while it heads for the goal: every frame its skill is usable
/// it rolls skillChance.
class SprintSkillEnemy : public Enemy {
public:
    SF_COMPONENT(SprintSkillEnemy)

    static constexpr float DIFFICULTY_TO_SKILL_CHANCE_MULT = 1.0f;

    float skillChance = 0.2f;  ///< chance per frame to sprint while the skill is usable

    void InitialzeStates() override;
    void InitializeAI(ActorManager* actorManager, float aggresionMult, float reactionDelayMult,
                      float persistence, float forceFollowPlayerChance) override;
    /// False without a usable skill; otherwise a roll against skillChance.
    bool CheckSkillChance();
};
