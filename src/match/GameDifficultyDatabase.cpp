/*
 * Holds the stage records and finds them by number with a linear search. The loading constructor
 * reports repeated numbers but keeps the records, so the first one wins in Get.
 */
#include "match/GameDifficultyDatabase.h"

#include <string>
#include <utility>

#include "match/GameDifficultyData.h"
#include "platform/resources/Resources.h"

GameDifficultyDatabase::GameDifficultyDatabase() {
    sf::Resources& resources = sf::Resources::Current();
    gameDifficultyDatas = resources.LoadAll<GameDifficultyData>("GameDifficultyDatas");
    // Stage numbers are keys: a second record of a number would never be played.
    for (size_t i = 0; i < gameDifficultyDatas.size(); ++i) {
        // Compares only with earlier records and stops at the first match, so each repeat is
        // reported once. Indices 1, 2, 2, 2 give two errors, both naming the first record with 2.
        for (size_t j = 0; j < i; ++j) {
            if (gameDifficultyDatas[j]->index != gameDifficultyDatas[i]->index)
                continue;
            resources.ReportError(
                resources.FileOf(gameDifficultyDatas[i].get()) + ": index: stage " +
                std::to_string(gameDifficultyDatas[i]->index) + " is also the index of " +
                resources.FileOf(gameDifficultyDatas[j].get()));
            break;
        }
    }
}

// No check for repeated numbers here; the caller's order decides which one Get returns.
GameDifficultyDatabase::GameDifficultyDatabase(std::vector<DataRef> datas)
    : gameDifficultyDatas(std::move(datas)) {}

const GameDifficultyData* GameDifficultyDatabase::Get(int index) const {
    // Null entries are skipped, since a given list may contain them. The returned pointer is
    // borrowed from the stored shared pointer.
    for (const DataRef& data : gameDifficultyDatas)
        if (data && data->index == index)
            return data.get();
    return nullptr;
}
