/*
 * Checks the game manager's progress rules, starting state and random-pitch sounds in a
 * MatchWorld, plus the model enum's names and values. Each test builds its own world, so gold,
 * play count and unlocked stage never carry over.
 */
#include <gtest/gtest.h>

#include "app/AudioManager.h"
#include "match/MatchWorld.h"
#include "runners/Model.h"

namespace {

using matchtest::MatchWorld;
using matchtest::Stage;

TEST(GameManager, HighestUnlockedStageOnlyRisesAndStaysWithinTheStages) {
    struct Case {
        int from;
        int request;
        int expected;
    };
    // With five stages, a request of 4 raises 2 to 4, while 9 is cut to 5. Requests of 1 or 2
    // leave 2 as it is, and 6 cannot lift 5 any further.
    const Case cases[] = {{2, 4, 4}, {2, 9, 5}, {2, 1, 2}, {2, 2, 2}, {5, 6, 5}};
    for (const Case& c : cases) {
        MatchWorld world;
        world.UseStages(
            {Stage(1, 90, 0), Stage(2, 90, 0), Stage(3, 90, 0), Stage(4, 90, 0), Stage(5, 90, 0)},
            1);
        GameManager& gm = *world.gameManager;
        // Written straight to the account to set the starting point; the request below goes
        // through the manager, whose rule is under test.
        gm.GetAccount().SetCurrentMaxDifficultyDataIndex(c.from);
        gm.SetCurrentMaxDifficultyDataIndex(c.request);
        EXPECT_EQ(gm.GetCurrentMaxDifficultyDataIndex(), c.expected)
            << c.from << " -> " << c.request;
    }
}

TEST(GameManager, StartsWithTheAuthoredCataloguesAndADefaultProfile) {
    MatchWorld world;
    GameManager& gm = *world.gameManager;
    EXPECT_EQ(gm.GetGameState(), GameManager::GameState::Title);
    EXPECT_GE(gm.GetGameDifficultyDataCount(), 1);
    // Stage data is looked up from 1, not 0.
    EXPECT_EQ(gm.GetCurrentDifficultyData(), gm.GetGameDifficultyData(1));
    EXPECT_EQ(gm.GetCurrentModel(), ModelDatabase::ModelType::Common1);
    ASSERT_EQ(gm.GetAllModels().size(), 15u);
    for (const auto& [type, model] : gm.GetAllModels()) {
        EXPECT_NE(type, ModelDatabase::ModelType::None);
        // The map key, the model's own type and the lookup by type must agree.
        EXPECT_EQ(model->modelType, type);
        EXPECT_EQ(gm.GetModel(type), model);
    }
    EXPECT_EQ(gm.GetGold(), 0);
    EXPECT_EQ(gm.GetPlayCount(), 0);
    EXPECT_EQ(world.engine.targetFrameRate(), 60);
    EXPECT_TRUE(world.engine.keepAwake());

    gm.AddGold(150);
    // Spending is a negative amount: 0 + 150 - 50 leaves 100.
    gm.AddGold(-50);
    gm.AddPlayCount();
    EXPECT_EQ(gm.GetGold(), 100);
    EXPECT_EQ(gm.GetPlayCount(), 1);
    gm.SetCurrentDifficultyIndex(2);
    EXPECT_EQ(gm.GetCurrentDifficultyData()->index, 2);
}

TEST(GameManager, RandomPitchSoundsStayInTheirRangeAtFullVolume) {
    MatchWorld world;
    GameManager& gm = *world.gameManager;
    for (int i = 0; i < 50; ++i)
        gm.PlaySoundRandomPitch(AudioManager::SoundType::Effect, "sfx_fall", 0.9f, 1.1f, 4);
    // The whole history is checked, so a sound requested during start-up with another limit or
    // volume would fail here too.
    for (const auto& s : gm.GetAudioManager().GetHistory()) {
        EXPECT_GE(s.pitch, 0.9f);
        EXPECT_LE(s.pitch, 1.1f);
        EXPECT_EQ(s.volume, 1.0f);
        EXPECT_EQ(s.maxSimultaneousCount, 4);
    }
}

TEST(ModelDatabase, NamesMapToKindsExactlyAndSetsAreBitFlags) {
    EXPECT_EQ(ModelDatabase::ToEnum("Tank1"), ModelDatabase::ModelType::Tank1);
    EXPECT_EQ(ModelDatabase::ToEnum("tank1"), ModelDatabase::ModelType::None);
    // 129 is 128 + 1, two separate bits, so kinds can be combined without overlap.
    EXPECT_EQ(static_cast<int>(ModelDatabase::ModelType::Common1) |
                  static_cast<int>(ModelDatabase::ModelType::Tank2),
              129);
    // The largest 32-bit signed value, with every bit below the sign set.
    EXPECT_EQ(static_cast<int>(ModelDatabase::ModelType::Max), 2147483647);
}

}  // namespace
