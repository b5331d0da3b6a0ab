#include "runners/RunnerTypes.h"

#include "platform/resources/TypeRegistry.h"
#include "runners/Actor.h"
#include "runners/AttackSkillEnemy.h"
#include "runners/Enemy.h"
#include "runners/Model.h"
#include "runners/ModelDatabase.h"
#include "runners/Player.h"
#include "runners/SkillManager.h"
#include "runners/SprintSkillEnemy.h"
#include "runners/skills/Attacker.h"
#include "runners/skills/FXController.h"
#include "ui/UIGame.h"

void RegisterRunnerTypes(sf::TypeRegistry& registry) {
    using MT = ModelDatabase::ModelType;
    auto modelTypes = registry.Enum<MT>("ModelType");
    modelTypes.Flags();
    for (MT type : {MT::None, MT::Common1, MT::Common2, MT::Common3, MT::Thrower1, MT::Thrower2,
                    MT::Thrower3, MT::Tank1, MT::Tank2, MT::Tank3, MT::Runner1, MT::Runner2,
                    MT::Runner3, MT::Swordman1, MT::Swordman2, MT::Swordman3, MT::Max})
        modelTypes.Value(std::string(ModelDatabase::ToString(type)), type);

    using ST = SkillManager::SkillType;
    registry.Enum<ST>("SkillType")
        .Value("None", ST::None)
        .Value("Throw", ST::Throw)
        .Value("Sprint", ST::Sprint)
        .Value("Shield", ST::Shield)
        .Value("Slash", ST::Slash);

    registry.Component<Model>("Model")
        .Field("index", &Model::index)
        .Field("Title", &Model::Title)
        .Field("Descrition", &Model::Descrition)
        .Field("price", &Model::price)
        .Field("speed", &Model::speed)
        .Field("skillType", &Model::skillType)
        .Field("attackBone", &Model::attackBone)
        .Field("centerBone", &Model::centerBone);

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
    registry.Component<AttackSkillEnemy>("AttackSkillEnemy")
        .Base<Enemy>()
        .Field("skillChance", &AttackSkillEnemy::skillChance);
    registry.Component<SprintSkillEnemy>("SprintSkillEnemy")
        .Base<Enemy>()
        .Field("skillChance", &SprintSkillEnemy::skillChance);
}
