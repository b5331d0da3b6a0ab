/*
 * Checks the stage records and the database that looks them up by number. Some tests pass
 * hand-made records to the database, some read the shipped stages and judge them as a series, and
 * the StageFolder fixture writes JSON into a temporary folder to see how bad or absent files are
 * handled. A database built without arguments reads from the current resources, so a world or an
 * engine with Resources must exist before it. The last test follows a spawn list into a running
 * match.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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
    // Both records have the number 2 and differ in time and reward. Comparing pointers below tells
    // which one the lookup returned.
    auto first = Stage(2, 60, 10);
    auto duplicate = Stage(2, 30, 99);
    const GameDifficultyDatabase db({Stage(1, 90, 5), first, duplicate, Stage(3, 90, 5)});
    // Counts records, not distinct numbers: the duplicate is included, so the count is 4 although
    // the highest number is 3.
    EXPECT_EQ(db.GetCount(), 4);
    EXPECT_EQ(db.Get(0), nullptr);
    EXPECT_EQ(db.Get(5), nullptr);
    EXPECT_EQ(db.Get(2), first.get());
    EXPECT_EQ(db.Get(3)->index, 3);
}

TEST(GameDifficultyDatabase, LoadsTheAuthoredStagesWithTheirFields) {
    MatchWorld world;
    const GameDifficultyDatabase db;
    ASSERT_GE(db.GetCount(), 20);
    // As many records as numbers, with every number from 1 to the count found, leaves no room for
    // gaps or duplicates. That lets the other tests walk the stages with a plain loop.
    for (int i = 1; i <= db.GetCount(); ++i)
        ASSERT_NE(db.Get(i), nullptr) << "stage " << i;
    EXPECT_EQ(db.Get(0), nullptr);
    EXPECT_EQ(db.Get(db.GetCount() + 1), nullptr);

    const GameDifficultyData& first = *db.Get(1);
    EXPECT_EQ(first.sceneName, "Course1");
    EXPECT_GT(first.reward, 0);
    ASSERT_FALSE(first.GetSpawnDatas().empty());
    EXPECT_EQ(first.GetSpawnDatas()[0].type, ET::Common1);
}

/// The whole field of a stage, the player included.
int FieldOf(const GameDifficultyData& stage) {
    // Starts at 1 for the player. Negative counts are raised to 0, so entries of 2, 0, 3 and -1
    // give 1 + 5 = 6, the same total the spawn test below finds in a match.
    int n = 1;
    for (const auto& entry : stage.GetSpawnDatas())
        n += std::max(entry.count, 0);
    return n;
}

TEST(GameDifficultyDatabase, AuthoredStagesGetSteadilyHarder) {
    MatchWorld world;
    const GameDifficultyDatabase db;
    ASSERT_GE(db.GetCount(), 2);
    for (int i = 2; i <= db.GetCount(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i));
        const GameDifficultyData& a = *db.Get(i - 1);
        const GameDifficultyData& b = *db.Get(i);
        // Neighbours may be equal in field size and AI values, but the reward has to rise strictly
        // with every stage.
        EXPECT_GE(FieldOf(b), FieldOf(a));
        EXPECT_GE(b.aggresion, a.aggresion);
        EXPECT_LE(b.reactionDelayMult, a.reactionDelayMult);  // faster AI reactions
        EXPECT_GE(b.persistence, a.persistence);
        EXPECT_GE(b.forceFollowPlayerChance, a.forceFollowPlayerChance);
        EXPECT_GT(b.reward, a.reward);
    }
    EXPECT_GE(FieldOf(*db.Get(db.GetCount())), 30);
}

TEST(GameDifficultyDatabase, EveryStageFitsTheStartGridOfItsCourse) {
    std::map<std::string, int> largestField;  // per course
    {
        // This world lives only in the inner block, so it is gone before the loop below builds one
        // for each course. Only course names and field sizes are carried over.
        MatchWorld world;
        const GameDifficultyDatabase db;
        for (int i = 1; i <= db.GetCount(); ++i) {
            // A course met for the first time starts at 0. Fields of 12 and then 9 on one course
            // would leave 12.
            int& field = largestField[db.Get(i)->sceneName];
            field = std::max(field, FieldOf(*db.Get(i)));
        }
    }
    for (const auto& [course, field] : largestField) {
        SCOPED_TRACE(course);
        MatchWorld world;
        // The stage has no enemies, since only the size of the course's grid is read.
        world.UseStages({Stage(1, 90, 0)}, 1);
        Ingame& match = world.LoadCourse(course);
        EXPECT_GE(match.startGrid->GetCellCount(), field);
    }
}

class StageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, which keeps the tests of this fixture out of each
        // other's files.
        root = std::filesystem::temp_directory_path() /
               ("stillfire-stages-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates the root as well. Write relies on the folder being there, because an output
        // stream doesn't create directories.
        std::filesystem::create_directories(root / "GameDifficultyDatas");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test starts its engine.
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
    // The game's types are registered before the records are read, as the resources work with the
    // global registry.
    RegisterGameTypesOnce();
    engine.AddSystem<sf::Resources>(engine, sf::DataFolder(root), sf::TypeRegistry::Global());

    sf::LogCapture log;
    const GameDifficultyDatabase db;
    // The two broken files cost only their own records; the good one still loads.
    EXPECT_EQ(db.GetCount(), 1);
    EXPECT_EQ(db.Get(1)->gameTime, 60.0f);
    EXPECT_TRUE(log.Contains("Stage2.json", sf::LogLevel::Error));
    EXPECT_TRUE(log.Contains("gameTime", sf::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Stage3.json", sf::LogLevel::Error));
    // A fault inside a list is reported with its full path, including the entry's position counted
    // from 0.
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
    // 2 + 3 = 5: the entries with 0 and -1 add nothing, and the two Common1 entries are summed,
    // not merged or replaced.
    ASSERT_EQ(enemies.size(), 5u);
    for (Enemy* e : enemies)
        EXPECT_EQ(e->GetEnemyType(), ET::Common1);
    EXPECT_EQ(ingame.GetActorSpawnCount(), 6);  // the player and the five
}

}  // namespace
