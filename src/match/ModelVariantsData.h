#pragma once
#include <vector>

#include "match/EnemyManager.h"
#include "runners/ModelDatabase.h"

/// Which character model each AI runner kind wears.
class ModelVariantsData {
public:
    struct ModelVariants {
        EnemyManager::EnemyType enemyType = EnemyManager::EnemyType::Common1;
        ModelDatabase::ModelType modelType = ModelDatabase::ModelType::Common1;
    };

    std::vector<ModelVariants> modelVariantsArray;

    /// The model of the first entry for that kind; Common1 when the kind has none.
    ModelDatabase::ModelType Get(EnemyManager::EnemyType enemyType) const;
};
