/*
 * Builds the AI side of one match and later passes orders to it. Construction registers one pool
 * per template and fills them; RegisterEnemies then takes runners out of those pools, entry by
 * entry, gives each a model, hands it to the ActorManager and tunes it with the stage's values.
 * The resulting pointer list is what the move and stop orders walk. Content problems are reported
 * and registration carries on.
 */
#include "match/EnemyManager.h"

#include <string>
#include <vector>

#include "match/ActorManager.h"
#include "match/EnemyDatabase.h"
#include "match/GameDifficultyData.h"
#include "match/ModelVariantsData.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "runners/Enemy.h"

// Pools are keyed by the template pointer, the same pointer that enemyDatabase->Get later returns.
// Therefore a kind that is missing from the database has no pool either.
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

// Defined here because the header only forward declares EnemyDatabase and ModelVariantsData;
// unique_ptr needs the complete type to delete it. Members die in reverse order, so the pooler
// goes before the database.
EnemyManager::~EnemyManager() = default;

void EnemyManager::RegisterEnemies(const GameDifficultyData& Data) {
    sf::Resources& resources = sf::Resources::Current();
    // The name only serves the error messages; a record without a known file is called by its
    // number, such as "stage 3".
    std::string stageFile = resources.FileOf(&Data);
    if (stageFile.empty())
        stageFile = "stage " + std::to_string(Data.index);
    const auto& entries = Data.GetSpawnDatas();
    for (size_t e = 0; e < entries.size(); ++e) {
        const GameDifficultyData::EnemySpawnData& entry = entries[e];
        Enemy* origin = enemyDatabase->Get(entry.type);
        // A missing template matters only if the entry asks for runners; an entry with a count of
        // 0 or less is skipped silently.
        if (!origin) {
            if (entry.count > 0)
                resources.ReportError(stageFile + ": enemySpawnDatas[" + std::to_string(e) +
                                      "].type: no AI runner template of the kind " +
                                      resources.registry().EnumName(entry.type) + " under " +
                                      resources.dataFolder().root().string() + "/Enemy");
            continue;
        }
        for (int i = 0; i < entry.count; ++i) {
            Enemy* enemy = pooler->Get(origin);
            if (!enemy)
                continue;
            // Without the variants asset every runner gets the Common1 model, so the match can
            // still be built.
            const ModelDatabase::ModelType model =
                modelVariantsData ? modelVariantsData->Get(enemy->GetEnemyType())
                                  : ModelDatabase::ModelType::Common1;
            actorManager->RegisterSpawnList(enemy, model);
            enemies.push_back(enemy);
            enemy->InitializeAI(actorManager, Data.aggresion, Data.reactionDelayMult,
                                Data.persistence, Data.forceFollowPlayerChance);
        }
    }
    // Warms the routine frame pool for the lights (see Enemy::MakeReactions).
    std::vector<sf::Routine> reactions;
    // The routines are held together in one vector so that their frames exist at the same time;
    // destroying each before making the next could let one frame serve them all.
    reactions.reserve(enemies.size() * 2);
    for (Enemy* enemy : enemies)
        enemy->MakeReactions(reactions);
    reactions.clear();

    // Every runner needs a start cell of its own.
    const int field = actorManager->GetSpawnCount();
    // The spawn count includes the player only because Ingame::Awake registers the player before
    // calling this. With 30 AI runners the field is 31, which a grid of 30 cells fails.
    const int cells = actorManager->GetCellCount();
    if (field > cells)
        resources.ReportError(stageFile + ": enemySpawnDatas: " + std::to_string(field) +
                              " runners with the player, but the start grid of '" + Data.sceneName +
                              "' has " + std::to_string(cells) + " cells");
}

void EnemyManager::TryMoveEnemies() {
    // Nothing is filtered here: dead and finished runners stay in the list and receive the order
    // too.
    for (Enemy* enemy : enemies)
        enemy->TryMove();
}

void EnemyManager::StopEnemies() {
    for (Enemy* enemy : enemies)
        enemy->TryStop();
}
