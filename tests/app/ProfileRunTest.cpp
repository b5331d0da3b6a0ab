/*
 * Checks what a headless run reads from and leaves in a profile folder, both through the
 * RunHeadless command with its printed text and exit status, and through HeadlessMatch directly.
 * Each test works in a temporary folder, so the profile starts out absent and nothing is shared
 * between tests.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "app/Commands.h"
#include "app/GameManager.h"
#include "app/HeadlessMatch.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/Services.h"

namespace {

namespace fs = std::filesystem;

RunOptions Headless(int stage, uint64_t seed) {
    RunOptions options;
    options.mode = RunOptions::Mode::Headless;
    options.stage = stage;
    options.seed = seed;
    return options;
}

TEST(ProfileRun, AWonHeadlessMatchLeavesItsGoldAndUnlockedStageForTheNextStart) {
    sftest::TempFolder temp;
    RunOptions options = Headless(1, 3);
    options.profile = (temp / "profile").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), kExitWon) << err.str();
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // output begins with this line.
    EXPECT_EQ(out.str().rfind("profile " + *options.profile +
                                  ": gold 0, stages unlocked up to 1, matches played 0\n",
                              0),
              0u);
    EXPECT_NE(out.str().find("saved   " + *options.profile +
                             ": gold 100, stages unlocked up to 2, matches played 1\n"),
              std::string::npos)
        << out.str();

    // A second match on the same folder plays nothing: loading alone must bring back the gold, the
    // stage and the count.
    HeadlessMatch::Settings next;
    next.profile = temp / "profile";
    HeadlessMatch again(next);
    std::string error;
    ASSERT_TRUE(again.Load(error)) << error;
    EXPECT_EQ(again.gameManager()->GetGold(), 100);
    EXPECT_EQ(again.gameManager()->GetCurrentMaxDifficultyDataIndex(), 2);
    EXPECT_EQ(again.gameManager()->GetPlayCount(), 1);
    // The clear posted the stage to the local leaderboard.
    sf::Services& services = sf::Services::Of(again.engine());
    EXPECT_EQ(services.gameServices().leaderboard().Best(services.settings().leaderboard_stagetable,
                                                         "Player"),
              1);
}

TEST(ProfileRun, WithoutAProfileNothingOfThePlayersIsTouched) {
    sftest::TempFolder home;
    // The value is copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("STILLFIRE_PROFILE", (home / "named").c_str(), 1);
    {
        HeadlessMatch match(1, 1);
        std::string error;
        ASSERT_TRUE(match.Load(error)) << error;
        match.engine().RunFor(2.0f);
        match.gameManager()->AddGold(5);
        // Quitting with changed gold is the moment a profile would be saved, if there were one.
        match.engine().SendApplicationQuit();
    }
    ::setenv("HOME", saved.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("STILLFIRE_PROFILE");
    // The three variables all point at or below this folder, so one check covers every place they
    // name.
    EXPECT_TRUE(fs::is_empty(home.path()));
}

TEST(ProfileRun, AProfileThatCannotBeOpenedIsAnError) {
    sftest::TempFolder temp;
    // The stream is a temporary and closes at the end of the statement. With a regular file as its
    // parent, the profile folder cannot be created.
    std::ofstream(temp / "file") << "not a folder";
    RunOptions options = Headless(1, 1);
    options.profile = (temp / "file" / "profile").string();
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadless(options, out, err), kExitError);
    const std::string text = err.str();
    EXPECT_EQ(text.rfind("stillfire: profile folder " + *options.profile + ": ", 0), 0u) << text;
    // One newline means that the failure is reported as a single line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

}  // namespace
