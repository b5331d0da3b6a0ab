#pragma once
#include "runners/Enemy.h"

/// An AI runner that, with the target in reach and its attack ready, may use its skill (a
/// dagger throw, a slash or the shield) instead of attacking.
class AttackSkillEnemy : public Enemy {
public:
    SF_COMPONENT(AttackSkillEnemy)

    static constexpr float DIFFICULTY_TO_SKILL_CHANCE_MULT = 1.0f;

    float skillChance = 0.2f;           ///< chance to use the skill instead of an attack
    float currentSkillCooldown = 0.0f;  ///< kept for the data; no behaviour reads it

    void InitialzeStates() override;
    void InitializeAI(ActorManager* actorManager, float aggresionMult, float reactionDelayMult,
                      float persistence, float forceFollowPlayerChance) override;
    /// False without a usable skill; otherwise a roll against skillChance.
    bool CheckSkillChance();
};
