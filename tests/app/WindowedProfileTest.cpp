#include <gtest/gtest.h>

#include "KeepLibrariesMapped.h"
#include "RealWindow.h"
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameManager.h"
#include "app/HeadlessMatch.h"
#include "app/WindowedGame.h"
#include "platform/core/Engine.h"
#include "platform/services/ProfileLock.h"
#include "platform/ui/Text.h"
#include "ui/UISaveNotice.h"

namespace {

/// A small hidden window stepping frames of 0.05 s (a third of the frames of 1/60 s for the
/// same game time) on the profile folder in `temp`, for `seconds`, with a picture at `shot`.
WindowedGameOptions ProfileRun(const sftest::TempFolder& temp, float seconds, float shot) {
    WindowedGameOptions options;
    options.deterministic = true;
    options.frameTime = 0.05f;
    options.hidden = true;
    options.width = 270;
    options.height = 480;
    options.seconds = seconds;
    options.profile = temp / "profile";
    options.profileRequired = true;
    options.screenshotTimes = {shot};
    options.screenshotPrefix = (temp / "shot").string();
    return options;
}

TEST(WindowedProfile, AWonMatchInAWindowIsSavedWhenTheRunEnds) {
    if (const std::string why = sftest::RealWindowUnavailable(); !why.empty())
        GTEST_SKIP() << why;

    sftest::TempFolder temp;
    WindowedGameOptions options = ProfileRun(temp, 69.2f, 68.7f);
    options.stage = 1;
    // With this seed the bot wins stage 1 at 64.2 s, and the result is announced 1.5 s later.
    options.seed = 7;
    options.bot = true;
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

TEST(WindowedProfile, APlayerWhoseProgressIsNotSavedIsToldAndPlaysOn) {
    if (const std::string why = sftest::RealWindowUnavailable(); !why.empty())
        GTEST_SKIP() << why;

    // Another run holds the profile: this one reads it, says so from the start, and each save
    // it cannot make shows the notice again.
    sftest::TempFolder temp;
    std::filesystem::create_directory(temp / "profile");
    const auto other = sf::ProfileLock::ForFolder(temp / "profile");
    std::string error;
    ASSERT_EQ(other->Acquire(std::chrono::milliseconds(0), error), sf::ProfileLock::Result::Held);

    WindowedGameOptions options = ProfileRun(temp, 7.0f, 6.0f);
    std::vector<std::pair<double, std::string>> shown;  // when, what
    int frames = 0;
    options.onFrame = [&](double time) {
        if (frames++ == 0)
            sftest::KeepLibrariesMapped();
        GameManager* manager = GameManager::Instance();
        const UISaveNotice* notice = manager->engine().FindComponent<UISaveNotice>();
        ASSERT_TRUE(notice);
        const std::string text = notice->IsShown() ? notice->label.get()->text : "";
        if (shown.empty() || shown.back().second != text)
            shown.emplace_back(time, text);
        if (frames == 110) {  // 5.5 s
            EXPECT_FALSE(manager->Save());
        }
    };
    const int status = RunWindowedGame(options);
    if (status == static_cast<int>(WindowedGameStatus::NoWindow))
        GTEST_SKIP() << "no GL window";
    ASSERT_EQ(status, static_cast<int>(WindowedGameStatus::Quit));
    ASSERT_EQ(shown.size(), 3u);  // the last still up when the run ends
    EXPECT_EQ(shown[0].second, UISaveNotice::READ_ONLY_TEXT);
    EXPECT_EQ(shown[1].second, "");  // gone after its seconds
    EXPECT_EQ(shown[2].second, UISaveNotice::NOT_SAVED_TEXT);
    EXPECT_NEAR(shown[2].first, 5.5, 0.06);
    EXPECT_TRUE(std::filesystem::exists(ScreenshotPath(options.screenshotPrefix, 6.0f)));
    if (const char* keep = std::getenv("STILLFIRE_KEEP_NOTICE_SHOT"))
        std::filesystem::copy_file(ScreenshotPath(options.screenshotPrefix, 6.0f), keep,
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(std::filesystem::is_empty(temp / "profile")) << "a read-only run wrote";

    // A player's folder that cannot be opened: the game plays, and says it keeps nothing.
    std::ofstream(temp / "file") << "not a folder";
    WindowedGameOptions lost = ProfileRun(temp, 1.0f, 0.5f);
    lost.profile = temp / "file" / "profile";
    lost.profileRequired = false;
    std::string said;
    lost.onFrame = [&](double) {
        const auto* notice = GameManager::Instance()->engine().FindComponent<UISaveNotice>();
        if (said.empty() && notice && notice->IsShown())
            said = notice->label.get()->text;
    };
    ASSERT_EQ(RunWindowedGame(lost), static_cast<int>(WindowedGameStatus::Quit));
    EXPECT_EQ(said, UISaveNotice::UNAVAILABLE_TEXT);
}

}  // namespace
