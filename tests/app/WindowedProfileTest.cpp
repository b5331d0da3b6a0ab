#include <gtest/gtest.h>

#include "KeepLibrariesMapped.h"
#include "RealWindow.h"
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameManager.h"
#include "app/HeadlessMatch.h"
#include "app/WindowedGame.h"

namespace {

TEST(WindowedProfile, AWonMatchInAWindowIsSavedWhenTheRunEnds) {
    if (const std::string why = sftest::RealWindowUnavailable(); !why.empty())
        GTEST_SKIP() << why;

    sftest::TempFolder temp;
    WindowedGameOptions options;
    options.stage = 1;
    // Frames of 0.05 s draw a third of the frames of 1/60 s for the same match; with this seed
    // the bot wins stage 1 at 64.2 s, and the result is announced 1.5 s later.
    options.seed = 7;
    options.bot = true;
    options.deterministic = true;
    options.frameTime = 0.05f;
    options.hidden = true;
    options.width = 270;
    options.height = 480;
    options.seconds = 69.2f;
    options.profile = temp / "profile";
    options.profileRequired = true;
    options.screenshotTimes = {68.7f};
    options.screenshotPrefix = (temp / "shot").string();
    bool asked = false;
    int frames = 0;
    options.onFrame = [&](double time) {
        if (frames++ == 0)
            sftest::KeepLibrariesMapped();
        // The clear panel's doubled reward, drawn over the result.
        if (time >= 65.2 && !asked) {
            asked = true;
            GameManager::Instance()->ShowRewardAD(AdsManager::AdsType::RewardedVideo,
                                                  "Clear_Reward");
        }
    };
    const int status = RunWindowedGame(options);
    if (status == static_cast<int>(WindowedGameStatus::NoWindow))
        GTEST_SKIP() << "no GL window";
    ASSERT_EQ(status, static_cast<int>(WindowedGameStatus::Quit));
    EXPECT_TRUE(std::filesystem::exists(ScreenshotPath(options.screenshotPrefix, 68.7f)));
    if (const char* keep = std::getenv("STILLFIRE_KEEP_SHOT"))
        std::filesystem::copy_file(ScreenshotPath(options.screenshotPrefix, 68.7f), keep,
                                   std::filesystem::copy_options::overwrite_existing);

    HeadlessMatch::Settings next;
    next.profile = options.profile;
    HeadlessMatch again(next);
    std::string error;
    ASSERT_TRUE(again.Load(error)) << error;
    EXPECT_EQ(again.gameManager()->GetGold(), 100);
    EXPECT_EQ(again.gameManager()->GetCurrentMaxDifficultyDataIndex(), 2);
}

TEST(WindowedProfile, AStageThePlayersOwnProfileHasNotUnlockedIsPlayedWithoutSaving) {
    if (const std::string why = sftest::RealWindowUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    sftest::TempFolder temp;
    const auto run = [&](int stage) {
        WindowedGameOptions options;
        options.stage = stage;
        options.deterministic = true;
        options.frameTime = 0.05f;
        options.hidden = true;
        options.width = 270;
        options.height = 480;
        options.seconds = 2.0f;
        options.profile = temp / "player";  // the player's own: not named on purpose
        options.profileRequired = false;
        options.onFrame = [frames = 0](double) mutable {
            if (frames++ == 0)
                sftest::KeepLibrariesMapped();
        };
        return RunWindowedGame(options);
    };
    // Stage 5 of a new player: nothing is written, not even the folder.
    const int status = run(5);
    if (status == static_cast<int>(WindowedGameStatus::NoWindow))
        GTEST_SKIP() << "no GL window";
    ASSERT_EQ(status, static_cast<int>(WindowedGameStatus::Quit));
    EXPECT_FALSE(std::filesystem::exists(temp / "player"));
    // Stage 1 is the player's: that run keeps the profile.
    ASSERT_EQ(run(1), static_cast<int>(WindowedGameStatus::Quit));
    EXPECT_TRUE(std::filesystem::exists(temp / "player" / "data_1.rec"));
}

}  // namespace
