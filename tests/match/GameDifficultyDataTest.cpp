#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "match/EnemyManager.h"
#include "match/GameDifficultyData.h"
#include "match/GameDifficultyDatabase.h"
#include "match/MatchWorld.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "runners/Enemy.h"

namespace {

using ET = EnemyManager::EnemyType;
using matchtest::MatchWorld;
using matchtest::Stage;

TEST(GameDifficultyData, FreshRecordHasTheAuthoringDefaults) {
    const GameDifficultyData data;
    EXPECT_EQ(data.index, 1);
    EXPECT_EQ(data.gameTime, 120.0f);
    EXPECT_EQ(data.reward, 0);
    EXPECT_EQ(data.aggresion, 0.0f);
    EXPECT_EQ(data.reactionDelayMult, 0.0f);
    EXPECT_EQ(data.persistence, 0.0f);
    EXPECT_EQ(data.forceFollowPlayerChance, 0.0f);
    EXPECT_TRUE(data.GetSpawnDatas().empty());
    EXPECT_TRUE(data.displayName.empty());
    EXPECT_TRUE(data.sceneName.empty());
}

TEST(GameDifficultyDatabase, LooksStagesUpByNumberAndFirstRecordWins) {
    auto first = Stage(2, 60, 10);
    auto duplicate = Stage(2, 30, 99);
    const GameDifficultyDatabase db({Stage(1, 90, 5), first, duplicate, Stage(3, 90, 5)});
    EXPECT_EQ(db.GetCount(), 4);
    EXPECT_EQ(db.Get(0), nullptr);
    EXPECT_EQ(db.Get(5), nullptr);
    EXPECT_EQ(db.Get(2), first.get());
    EXPECT_EQ(db.Get(3)->index, 3);
}

TEST(GameDifficultyDatabase, LoadsTheAuthoredStagesWithTheirFields) {
    MatchWorld world;
    const GameDifficultyDatabase db;
    ASSERT_GE(db.GetCount(), 2);
    for (int i = 1; i <= db.GetCount(); ++i)
        ASSERT_NE(db.Get(i), nullptr) << "stage " << i;
    EXPECT_EQ(db.Get(0), nullptr);
    EXPECT_EQ(db.Get(db.GetCount() + 1), nullptr);

    EXPECT_TRUE(db.Get(1)->GetSpawnDatas().empty());
    const GameDifficultyData& second = *db.Get(2);
    EXPECT_EQ(second.sceneName, "Course1");
    EXPECT_GT(second.reward, 0);
    ASSERT_EQ(second.GetSpawnDatas().size(), 2u);
    EXPECT_EQ(second.GetSpawnDatas()[0].type, ET::Common1);
    EXPECT_EQ(second.GetSpawnDatas()[0].count, 4);
    EXPECT_EQ(second.GetSpawnDatas()[1].type, ET::Common2);
}

class StageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("stillfire-stages-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "GameDifficultyDatas");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "GameDifficultyDatas" / name) << text;
    }
    std::filesystem::path root;
};

TEST_F(StageFolder, BrokenStageFileIsReportedByFileAndFieldAndSkipped) {
    Write("Stage1.json", R"({"type": "GameDifficultyData", "index": 1, "gameTime": 60})");
    Write("Stage2.json", R"({"type": "GameDifficultyData", "index": 2, "gameTime": "long"})");
    Write("Stage3.json",
          R"({"type": "GameDifficultyData", "index": 3,
              "enemySpawnDatas": [{"type": "Common9", "count": 1}]})");
    sf::Engine engine(matchtest::Deterministic());
    RegisterGameTypes(sf::TypeRegistry::Global());
    engine.AddSystem<sf::Resources>(engine, sf::DataFolder(root), sf::TypeRegistry::Global());

    sf::LogCapture log;
    const GameDifficultyDatabase db;
    EXPECT_EQ(db.GetCount(), 1);
    EXPECT_EQ(db.Get(1)->gameTime, 60.0f);
    EXPECT_TRUE(log.Contains("Stage2.json", sf::LogLevel::Error));
    EXPECT_TRUE(log.Contains("gameTime", sf::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Stage3.json", sf::LogLevel::Error));
    EXPECT_TRUE(log.Contains("enemySpawnDatas[0].type", sf::LogLevel::Error));
}

TEST_F(StageFolder, EmptyFolderGivesNoStages) {
    sf::Engine engine(matchtest::Deterministic());
    engine.AddSystem<sf::Resources>(engine, sf::DataFolder(root), sf::TypeRegistry::Global());
    const GameDifficultyDatabase db;
    EXPECT_EQ(db.GetCount(), 0);
    EXPECT_EQ(db.Get(1), nullptr);
}

TEST(GameDifficultyData, SpawnCountsAddUpPerEntryAndZeroSpawnsNone) {
    MatchWorld world;
    world.UseStages(
        {Stage(1, 90, 0,
               {{ET::Common1, 2}, {ET::Common2, 0}, {ET::Common1, 3}, {ET::Common3, -1}})},
        1);
    Ingame& ingame = world.LoadCourse();
    const auto& enemies = ingame.GetEnemyManager()->GetEnemies();
    ASSERT_EQ(enemies.size(), 5u);
    for (Enemy* e : enemies)
        EXPECT_EQ(e->GetEnemyType(), ET::Common1);
    EXPECT_EQ(ingame.GetActorSpawnCount(), 6);  // the player and the five
}

}  // namespace
