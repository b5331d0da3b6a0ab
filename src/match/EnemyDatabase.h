#pragma once
#include <utility>
#include <vector>

#include "match/EnemyManager.h"

class Enemy;

/// The AI runner templates by kind.
class EnemyDatabase {
public:
    using EnemyMap = std::vector<std::pair<EnemyManager::EnemyType, Enemy*>>;

    /// Loads every AI runner template under "Enemy/".
    EnemyDatabase();
    /// Keys the given templates by their own kind.
    explicit EnemyDatabase(const std::vector<Enemy*>& templates);

    /// The template of that kind, or null.
    Enemy* Get(EnemyManager::EnemyType type) const;
    const EnemyMap& GetAll() const { return typeEnemyPairs; }

private:
    void Add(const std::vector<Enemy*>& templates);

    std::vector<Enemy*> origins;
    EnemyMap typeEnemyPairs;
};
