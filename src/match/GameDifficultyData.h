#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match/EnemyManager.h"

/// One authored stage: its course scene, time limit, reward, AI tuning and AI runners.
/// Read-only once loaded; shared by reference.
class GameDifficultyData {
public:
    // Limits of the content format; records beyond them do not load.
    static constexpr float MAX_GAME_TIME = 3600.0f;  ///< seconds
    static constexpr int MAX_SPAWN_COUNT = 100;      ///< runners of one spawn entry
    static constexpr int MAX_RUNNERS = 128;          ///< the whole field, the player included

    /// How many AI runners of one kind take part.
    struct EnemySpawnData {
        EnemyManager::EnemyType type = EnemyManager::EnemyType::Common1;
        int32_t count = 0;  ///< 0 or less spawns none
    };

    int32_t index = 1;  ///< stage number, the lookup key (1-based)
    std::string displayName;
    std::string sceneName;    ///< course scene played for this stage
    int32_t reward = 0;       ///< gold paid on a win
    float gameTime = 120.0f;  ///< time limit, seconds
    float aggresion = 0.0f;
    float reactionDelayMult = 0.0f;
    float persistence = 0.0f;
    float forceFollowPlayerChance = 0.0f;
    std::vector<EnemySpawnData> enemySpawnDatas;

    std::vector<EnemySpawnData>& GetSpawnDatas() { return enemySpawnDatas; }
    const std::vector<EnemySpawnData>& GetSpawnDatas() const { return enemySpawnDatas; }
};
