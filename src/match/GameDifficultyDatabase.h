#pragma once
#include <memory>
#include <vector>

class GameDifficultyData;

/// Every stage record, gathered once at start-up and looked up by stage number.
class GameDifficultyDatabase {
public:
    using DataRef = std::shared_ptr<const GameDifficultyData>;

    /// Loads every stage record under "GameDifficultyDatas/"; two records of one stage number
    /// are a content error (both files named).
    GameDifficultyDatabase();
    /// Keeps the given records, in this order.
    explicit GameDifficultyDatabase(std::vector<DataRef> datas);

    /// The first record whose `index` equals the argument, or null.
    const GameDifficultyData* Get(int index) const;
    int GetCount() const { return static_cast<int>(gameDifficultyDatas.size()); }

private:
    std::vector<DataRef> gameDifficultyDatas;
};
