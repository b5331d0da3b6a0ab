/*
 * Keeps one AI runner template for each kind, for lookup by kind. Both constructors feed Add,
 * which skips null templates and reports a second template of a kind instead of storing it as a
 * pair, so Get has at most one answer.
 */
#include "match/EnemyDatabase.h"

#include <string>

#include "platform/core/Node.h"
#include "platform/resources/Resources.h"
#include "runners/Enemy.h"

EnemyDatabase::EnemyDatabase() {
    Add(sf::Resources::Current().LoadAllTemplates<Enemy>("Enemy"));
}

EnemyDatabase::EnemyDatabase(const std::vector<Enemy*>& templates) {
    Add(templates);
}

void EnemyDatabase::Add(const std::vector<Enemy*>& templates) {
    for (Enemy* origin : templates) {
        if (!origin)
            continue;
        // Duplicates stay in this list too; only the pairs are unique by kind.
        origins.push_back(origin);
        if (Enemy* first = Get(origin->GetEnemyType())) {
            // Two templates of one kind are an authoring error; the first one is kept.
            sf::Resources& resources = sf::Resources::Current();
            resources.ReportError("[EnemyDatabase] the AI runner templates '" +
                                  first->node()->name() + "' and '" + origin->node()->name() +
                                  "' are both of the kind " +
                                  resources.registry().EnumName(origin->GetEnemyType()));
            continue;
        }
        typeEnemyPairs.emplace_back(origin->GetEnemyType(), origin);
    }
}

// A linear search is enough, since there are no more pairs than kinds.
Enemy* EnemyDatabase::Get(EnemyManager::EnemyType type) const {
    for (const auto& [key, origin] : typeEnemyPairs)
        if (key == type)
            return origin;
    return nullptr;
}
