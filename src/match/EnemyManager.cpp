#include "match/EnemyManager.h"

#include "match/ActorManager.h"
#include "match/EnemyDatabase.h"
#include "match/GameDifficultyData.h"
#include "match/ModelVariantsData.h"
#include "platform/resources/Resources.h"
#include "runners/Enemy.h"

EnemyManager::EnemyManager(ActorManager* actorManager, const std::string& sceneName)
    : actorManager(actorManager) {
    poolCount = 10;
    pooler = std::make_unique<Veltrix::Pooler<Enemy>>();
    enemyDatabase = std::make_unique<EnemyDatabase>();
    modelVariantsData = sf::Resources::Current().Load<ModelVariantsData>("ModelVariants");
    for (const auto& [type, origin] : enemyDatabase->GetAll())
        pooler->AddPool(origin, poolCount, sceneName);
    pooler->PoolAll();
}

EnemyManager::~EnemyManager() = default;

void EnemyManager::RegisterEnemies(const GameDifficultyData& Data) {
    for (const GameDifficultyData::EnemySpawnData& entry : Data.GetSpawnDatas()) {
        for (int i = 0; i < entry.count; ++i) {
            Enemy* enemy = pooler->Get(enemyDatabase->Get(entry.type));
            if (!enemy)
                continue;  // a kind without a template
            const ModelDatabase::ModelType model =
                modelVariantsData ? modelVariantsData->Get(enemy->GetEnemyType())
                                  : ModelDatabase::ModelType::Common1;
            actorManager->RegisterSpawnList(enemy, model);
            enemies.push_back(enemy);
            enemy->InitializeAI(actorManager, Data.aggresion, Data.reactionDelayMult,
                                Data.persistence, Data.forceFollowPlayerChance);
        }
    }
}

void EnemyManager::TryMoveEnemies() {
    for (Enemy* enemy : enemies)
        enemy->TryMove();
}

void EnemyManager::StopEnemies() {
    for (Enemy* enemy : enemies)
        enemy->TryStop();
}
