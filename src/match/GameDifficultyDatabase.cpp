#include "match/GameDifficultyDatabase.h"

#include <utility>

#include "match/GameDifficultyData.h"
#include "platform/resources/Resources.h"

GameDifficultyDatabase::GameDifficultyDatabase()
    : gameDifficultyDatas(
          sf::Resources::Current().LoadAll<GameDifficultyData>("GameDifficultyDatas")) {}

GameDifficultyDatabase::GameDifficultyDatabase(std::vector<DataRef> datas)
    : gameDifficultyDatas(std::move(datas)) {}

const GameDifficultyData* GameDifficultyDatabase::Get(int index) const {
    for (const DataRef& data : gameDifficultyDatas)
        if (data && data->index == index)
            return data.get();
    return nullptr;
}
