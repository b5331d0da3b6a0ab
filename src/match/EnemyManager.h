#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "toolkit/Pooler.h"

class ActorManager;
class Enemy;
class EnemyDatabase;
class GameDifficultyData;
class ModelVariantsData;

/// The AI runner list of one match: creates the stage's AI runners from templates, registers
/// them with the roster, tunes them for the stage and relays the move and stop orders.
class EnemyManager {
public:
    /// The AI runner kinds, in the order of the character models.
    enum class EnemyType : int32_t {
        Common1 = 0,
        Common2 = 1,
        Common3 = 2,
        Thrower1 = 3,
        Thrower2 = 4,
        Thrower3 = 5,
        Tank1 = 6,
        Tank2 = 7,
        Tank3 = 8,
        Runner1 = 9,
        Runner2 = 10,
        Runner3 = 11,
        Swordman1 = 12,
        Swordman2 = 13,
        Swordman3 = 14,
    };

    /// Pooled runners live in the scene named `sceneName`.
    EnemyManager(ActorManager* actorManager, const std::string& sceneName);
    ~EnemyManager();
    EnemyManager(const EnemyManager&) = delete;
    EnemyManager& operator=(const EnemyManager&) = delete;

    /// Creates, registers and tunes every AI runner of the stage, entry by entry. A kind
    /// without a template, and a field larger than the start grid, are content errors
    /// (reported to the engine's Resources).
    void RegisterEnemies(const GameDifficultyData& Data);
    /// Orders every registered runner to start moving (each after its own delay).
    void TryMoveEnemies();
    /// Orders every registered runner to stop (each after its own delay).
    void StopEnemies();
    /// Every runner registered in this match, dead and finished ones included.
    const std::vector<Enemy*>& GetEnemies() const { return enemies; }

private:
    std::unique_ptr<EnemyDatabase> enemyDatabase;
    std::shared_ptr<const ModelVariantsData> modelVariantsData;
    ActorManager* actorManager;
    int poolCount = 10;
    std::unique_ptr<Veltrix::Pooler<Enemy>> pooler;
    std::vector<Enemy*> enemies;
};
