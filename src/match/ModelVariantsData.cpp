/*
 * Finds a runner kind's model by scanning the entries in order, so an earlier duplicate hides a
 * later one.
 */
#include "match/ModelVariantsData.h"

ModelDatabase::ModelType ModelVariantsData::Get(EnemyManager::EnemyType enemyType) const {
    for (const ModelVariants& v : modelVariantsArray)
        if (v.enemyType == enemyType)
            return v.modelType;
    return ModelDatabase::ModelType::Common1;
}
