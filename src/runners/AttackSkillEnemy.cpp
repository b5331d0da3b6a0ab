/*
 * Gives an AI runner a skill to use beside its attack, by adding two states to its machine and a
 * chance that grows with the stage's aggression. InitializeAI scales that chance once, and
 * CheckSkillChance then rolls against it.
 */
#include "runners/AttackSkillEnemy.h"

#include "runners/states/AttackState.h"
#include "runners/states/DeathState.h"
#include "runners/states/EmergeState.h"
#include "runners/states/FallState.h"
#include "runners/states/GoalState.h"
#include "runners/states/IdleState.h"
#include "runners/states/OnwardState.h"
#include "runners/states/SkillChaseState.h"
#include "runners/states/SkillState.h"
#include "runners/states/StandupState.h"

// Registers the complete set itself without calling Enemy's version, so a state added there does
// not appear here.
void AttackSkillEnemy::InitialzeStates() {
    AddState(std::make_unique<IdleState>(this));
    AddState(std::make_unique<SkillChaseState>(this));
    AddState(std::make_unique<OnwardState>(this));
    AddState(std::make_unique<AttackState>(this));
    AddState(std::make_unique<FallState>(this));
    AddState(std::make_unique<StandupState>(this));
    AddState(std::make_unique<GoalState>(this));
    AddState(std::make_unique<EmergeState>(this));
    AddState(std::make_unique<DeathState>(this));
    AddState(std::make_unique<SkillState>(this));
}

void AttackSkillEnemy::InitializeAI(ActorManager* actorManager, float aggresionMult,
                                    float reactionDelayMult, float persistence,
                                    float forceFollowPlayerChance) {
    Enemy::InitializeAI(actorManager, aggresionMult, reactionDelayMult, persistence,
                        forceFollowPlayerChance);
    // Multiplies in place, so a second call would compound: 0.2 at aggression 1.5 becomes 0.3,
    // then 0.45.
    skillChance *= aggresionMult * DIFFICULTY_TO_SKILL_CHANCE_MULT;
}

bool AttackSkillEnemy::CheckSkillChance() {
    return RollSkillChance(skillChance);
}
