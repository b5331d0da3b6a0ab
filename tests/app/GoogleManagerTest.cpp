/*
 * Each test builds a complete AppWorld, advances its engine by seconds or frames, and reads back
 * what the local services hold: sign-in settings, achievements, scores, overlays and stored text.
 * A service is made to fail by editing a copy of the shipped settings before the world is built
 * from it. Callbacks that must not run call FAIL(), while the others write into locals captured by
 * reference, so those locals have to outlive the frames that follow. The profile test opens two
 * worlds on one folder in turn, to see what survives a restart.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "app/Account.h"
#include "app/AppWorld.h"
#include "app/AudioManager.h"
#include "app/GoogleManager.h"
#include "platform/services/KeyValueStore.h"

namespace {

using apptest::AppWorld;

TEST(GoogleManager, StartSignsInOnceAndUnlocksTheWelcomeAchievement) {
    AppWorld w;
    const sf::LocalGameServices& games = w.services->gameServices();
    EXPECT_TRUE(games.activated());
    EXPECT_EQ(games.config().scopes, std::vector<std::string>{"profile"});
    EXPECT_TRUE(games.config().requestServerAuthCode);
    EXPECT_FALSE(games.config().forceRefresh);
    EXPECT_TRUE(games.config().requestIdToken);
    // The unlock arrives some frames after start, so the world is run until the progress reads 100
    // or two seconds have passed.
    ASSERT_TRUE(w.RunUntil(
        [&] {
            return games.achievements().Progress(w.services->settings().achievement_welcome) ==
                   100.0;
        },
        2.0f));
    EXPECT_TRUE(games.IsAuthenticated());
    // The stored volumes are applied before the first frame.
    EXPECT_NEAR(w.gameManager->GetAudioManager().GetVolumeDecibels("BGMVolume"), -6.02f, 0.01f);
    // An amplitude of one half is 20 * log10(0.5) = -6.02 decibels.
    EXPECT_NEAR(w.gameManager->GetAudioManager().GetVolumeDecibels("EffectVolume"), -6.02f, 0.01f);
}

TEST(GoogleManager, NothingIsPostedBeforeSignInAndLoginWhenSignedInAnswersAtOnce) {
    sf::ServiceSettings failing = apptest::ShippedSettings();
    failing.gameServices.alwaysFails = true;
    AppWorld w(failing);
    GoogleManager& google = w.gameManager->GetGoogleManager();
    int called = 0;
    // The counter goes up for either answer, so zero means the callbacks were not even told of a
    // failure.
    google.AddScoreToLeaderboard(3, [&](bool) { ++called; });
    google.UnlockAchievement("x", [&](bool) { ++called; });
    google.ShowLeaderboard();
    w.engine.RunFor(1.0f);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(
        w.services->gameServices().leaderboard().Ranking(failing.leaderboard_stagetable).empty());
    EXPECT_EQ(w.services->overlays().count(), 0u);
    bool failed = false;
    // Without a sign-in, Login makes an attempt of its own, and the refusal must come through the
    // second callback within the second run below.
    google.Login([](const std::string&) { FAIL(); }, [&] { failed = true; });
    w.engine.RunFor(1.0f);
    EXPECT_TRUE(failed);

    AppWorld ok;
    GoogleManager& signedIn = ok.gameManager->GetGoogleManager();
    // Login answers at once only when already signed in, so the sign-in has to be complete before
    // it is called.
    ASSERT_TRUE(ok.RunUntil([&] { return ok.services->gameServices().IsAuthenticated(); }, 2.0f));
    std::string code;
    signedIn.Login([&](const std::string& c) { code = c; }, [] { FAIL(); });
    // No frame runs between the call and this check, so a deferred answer would leave the code
    // empty.
    EXPECT_EQ(code, ok.services->gameServices().GetServerAuthCode()) << "synchronously";
    EXPECT_FALSE(code.empty());
    bool posted = false;
    signedIn.AddScoreToLeaderboard(4, [&](bool success) { posted = success; });
    ok.engine.RunFor(1.0f);
    EXPECT_TRUE(posted);
    EXPECT_EQ(ok.services->gameServices().leaderboard().Best(
                  ok.services->settings().leaderboard_stagetable, "Player"),
              4);
}

TEST(GoogleManager, ReviewLaunchesAtOnceOrNamesTheError) {
    AppWorld w;
    int launched = 0;
    w.gameManager->GetGoogleManager().WriteReview([&] { ++launched; },
                                                  [](const std::string&) { FAIL(); });
    w.engine.RunFrames(1);
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(w.services->overlays().count(), 1u) << "the review prompt";

    sf::ServiceSettings failing = apptest::ShippedSettings();
    failing.review.alwaysFails = true;
    AppWorld f(failing);
    std::string error;
    f.gameManager->GetGoogleManager().WriteReview([] { FAIL(); },
                                                  [&](const std::string& e) { error = e; });
    f.engine.RunFrames(1);
    EXPECT_EQ(error, "ServiceUnavailable");
}

TEST(GameManager, SavesTheProfileOnPauseAndQuitButNotOnResume) {
    sftest::TempFolder temp;
    {
        AppWorld w(apptest::ShippedSettings(), temp.path());
        w.engine.RunFrames(1);
        // The stored text after one frame is the baseline for the resume check.
        const std::string fresh = w.services->store().GetString(Account::SAVE_KEY, "");
        w.gameManager->AddGold(30);
        // False means resume: the 30 gold is in memory by now, yet the stored text must stay the
        // same.
        w.engine.SendApplicationPause(false);
        EXPECT_EQ(w.services->store().GetString(Account::SAVE_KEY, ""), fresh);
        w.engine.SendApplicationPause(true);
        EXPECT_NE(w.services->store().GetString(Account::SAVE_KEY, "").find("\"gold\":30"),
                  std::string::npos);
        // Changed after the save on pause, so only the save on quit can carry the 3 into the next
        // world.
        w.gameManager->SetCurrentMaxDifficultyDataIndex(3);
        w.engine.SendApplicationQuit();
    }
    AppWorld next(apptest::ShippedSettings(), temp.path());
    EXPECT_EQ(next.gameManager->GetGold(), 30);
    EXPECT_EQ(next.gameManager->GetCurrentMaxDifficultyDataIndex(), 3);
}

}  // namespace
