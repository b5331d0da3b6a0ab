/*
 * Sets up an enemy that can use a skill: its states include the two skill states beside the usual
 * ones, InitializeAI scales skillChance by the aggression multiplier, and CheckSkillChance rolls
 * against the scaled value.
 */
#include "runners/SprintSkillEnemy.h"

#include "runners/states/AttackState.h"
#include "runners/states/ChaseState.h"
#include "runners/states/DeathState.h"
#include "runners/states/EmergeState.h"
#include "runners/states/FallState.h"
#include "runners/states/GoalState.h"
#include "runners/states/IdleState.h"
#include "runners/states/SkillOnwardState.h"
#include "runners/states/SkillState.h"
#include "runners/states/StandupState.h"

void SprintSkillEnemy::InitialzeStates() {
    AddState(std::make_unique<IdleState>(this));
    AddState(std::make_unique<ChaseState>(this));
    AddState(std::make_unique<SkillOnwardState>(this));
    AddState(std::make_unique<AttackState>(this));
    AddState(std::make_unique<FallState>(this));
    AddState(std::make_unique<StandupState>(this));
    AddState(std::make_unique<GoalState>(this));
    AddState(std::make_unique<EmergeState>(this));
    AddState(std::make_unique<DeathState>(this));
    AddState(std::make_unique<SkillState>(this));
}

void SprintSkillEnemy::InitializeAI(ActorManager* actorManager, float aggresionMult,
                                    float reactionDelayMult, float persistence,
                                    float forceFollowPlayerChance) {
    Enemy::InitializeAI(actorManager, aggresionMult, reactionDelayMult, persistence,
                        forceFollowPlayerChance);
    // The field is scaled in place: 0.2 with a multiplier of 1.5 becomes 0.3, and a second call
    // would make it 0.45, so initialise each instance once.
    skillChance *= aggresionMult * DIFFICULTY_TO_SKILL_CHANCE_MULT;
}

bool SprintSkillEnemy::CheckSkillChance() {
    // Only the chance is passed on; any test of the skill itself is left to RollSkillChance.
    return RollSkillChance(skillChance);
}
