/*
 * Tells the type registry which component classes content can name and which of their members it
 * can set, each as a string key paired with a member pointer. The model types go in first through
 * RegisterModelTypes, then the actor classes, each base ahead of the classes that name it with
 * Base. Derived entries list just the members they add.
 */
#include "runners/RunnerTypes.h"

#include "platform/resources/TypeRegistry.h"
#include "runners/Actor.h"
#include "runners/AttackSkillEnemy.h"
#include "runners/Enemy.h"
#include "runners/ModelTypes.h"
#include "runners/Player.h"
#include "runners/SprintSkillEnemy.h"
#include "runners/skills/Attacker.h"
#include "runners/skills/FXController.h"
#include "ui/UIGame.h"

void RegisterRunnerTypes(sf::TypeRegistry& registry) {
    RegisterModelTypes(registry);

    registry.Component<Actor>("Actor")
        .Field("onGoal", &Actor::onGoal)
        .Field("attacker", &Actor::attacker)
        .Field("fXController", &Actor::fXController);
    registry.Component<Player>("Player")
        .Base<Actor>()
        .Field("uiGame", &Player::uiGame)
        .Field("axisHorizontal", &Player::axisHorizontal)
        .Field("axisVertical", &Player::axisVertical)
        .Field("turnSmoothTime", &Player::turnSmoothTime);
    // The key "enemyType" is bound to the member called type, so here the name in content and the
    // name in code differ. Changing a string breaks content that uses it; renaming a member does
    // not.
    registry.Component<Enemy>("Enemy")
        .Base<Actor>()
        .Field("enemyType", &Enemy::type)
        .Field("chaseChance", &Enemy::chaseChance)
        .Field("chaseCheckInterval", &Enemy::chaseCheckInterval)
        .Field("maxChaseStartDistance", &Enemy::maxChaseStartDistance)
        .Field("minGoalCheckTime", &Enemy::minGoalCheckTime)
        .Field("maxGoalCheckTime", &Enemy::maxGoalCheckTime)
        .Field("maxChaseDuration", &Enemy::maxChaseDuration)
        .Field("maxChaseFinishDistance", &Enemy::maxChaseFinishDistance)
        .Field("maxAttackDistance", &Enemy::maxAttackDistance)
        .Field("maxStopDelay", &Enemy::maxStopDelay)
        .Field("minStopDelay", &Enemy::minStopDelay)
        .Field("maxMoveDelay", &Enemy::maxMoveDelay)
        .Field("minMoveDelay", &Enemy::minMoveDelay);
    // skillChance is not among the Enemy entries, so each of the two skill enemies binds it for
    // itself.
    registry.Component<AttackSkillEnemy>("AttackSkillEnemy")
        .Base<Enemy>()
        .Field("skillChance", &AttackSkillEnemy::skillChance);
    registry.Component<SprintSkillEnemy>("SprintSkillEnemy")
        .Base<Enemy>()
        .Field("skillChance", &SprintSkillEnemy::skillChance);
}
