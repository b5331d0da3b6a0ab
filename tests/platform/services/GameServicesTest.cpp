/*
 * Runs the local game services, the review prompt and the overlays in a headless world. A test
 * makes a request, lets the engine run for some frames or seconds, and then looks at the collected
 * answers and the overlay stack, since answers arrive while the engine runs and not inside the
 * call. Signing in takes Configure, Activate and Authenticate in that order, and both reports and
 * the leaderboard screen depend on it. Tests of saved data build a second world on the same folder
 * and read from that.
 */
#include <gtest/gtest.h>

#include "ServiceWorld.h"
#include "StoreTestSupport.h"
#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/render/Canvas2D.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/ListOverlay.h"
#include "platform/services/OverlayDrawing.h"
#include "platform/services/ReviewOverlay.h"

namespace {

using servicetest::ServiceWorld;
namespace fs = std::filesystem;

// Collects results in the order they arrive. The callback holds a pointer to this object, so it
// must stay alive and in place for as long as the engine may still deliver an answer.
struct Answers {
    std::vector<bool> results;
    sf::GameServices::Result Record() {
        return [this](bool ok) { results.push_back(ok); };
    }
};

// Runs the engine until the sign-in answer is in. The test settings delay it by 0.2 s, well inside
// the limit of 1. Nothing is returned, so a caller that depends on the result checks
// IsAuthenticated itself.
void SignIn(ServiceWorld& world) {
    sf::LocalGameServices& games = world.services->gameServices();
    games.Configure({{"profile"}, true, false, true});
    games.Activate();
    games.Authenticate({});
    world.RunUntil([&] { return games.IsAuthenticated(); }, 1.0f);
}

TEST(LocalGameServices, SignInAnswersLaterWithAFreshAuthCode) {
    ServiceWorld world;
    sf::LocalGameServices& games = world.services->gameServices();
    Answers answers;
    // Even this refusal is not delivered at once: the list is still empty after the second
    // request, and both answers appear only once the engine has run.
    games.Authenticate(answers.Record());  // not activated yet
    games.Configure({{"profile"}, true, false, true});
    games.Activate();
    games.Authenticate(answers.Record());
    EXPECT_FALSE(games.IsAuthenticated());
    EXPECT_TRUE(answers.results.empty());
    // 0.3 s outlasts the 0.2 s response delay, so both requests are answered, the first with false
    // and the second with true.
    world.engine.RunFor(0.3f);
    EXPECT_EQ(answers.results, (std::vector<bool>{false, true}));
    ASSERT_TRUE(games.IsAuthenticated());
    const std::string code = games.GetServerAuthCode();
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(code.rfind("local-", 0), 0u);
    games.SignOut();
    EXPECT_FALSE(games.IsAuthenticated());
    EXPECT_EQ(games.GetServerAuthCode(), "");
    SignIn(world);
    EXPECT_NE(games.GetServerAuthCode(), code);
}

TEST(LocalGameServices, LeaderboardKeepsEachPlayersBestInItsFile) {
    sftest::TempFolder temp;
    {
        ServiceWorld world(servicetest::Settings(), temp.path());
        sf::LocalGameServices& games = world.services->gameServices();
        Answers answers;
        games.ReportScore(3, "board", answers.Record());  // before sign-in
        SignIn(world);
        games.ReportScore(3, "board", answers.Record());
        games.ReportScore(7, "board", answers.Record());
        // A score below the best is still answered with true but does not replace it: after 3, 7
        // and 5 the best stays 7. Progress behaves alike, 20 after 100 leaving 100.
        games.ReportScore(5, "board", answers.Record());
        games.ReportProgress("welcome", 100.0, answers.Record());
        games.ReportProgress("welcome", 20.0, answers.Record());
        world.engine.RunFor(0.5f);
        // One refusal from before sign-in, then three scores and two progress reports accepted.
        EXPECT_EQ(answers.results, (std::vector<bool>{false, true, true, true, true, true}));
    }
    ServiceWorld again(servicetest::Settings(), temp.path());
    const sf::LocalGameServices& games = again.services->gameServices();
    EXPECT_EQ(games.leaderboard().Best("board", "Player"), 7);
    EXPECT_EQ(games.achievements().Progress("welcome"), 100.0);
}

TEST(LocalGameServices, AnUnreadableRecordFileIsKeptAsideAndStartsAfresh) {
    // Three ways to be unreadable: broken JSON, a score given as text where a number belongs, and
    // a list in place of the outer object.
    for (const char* content :
         {"{not json", R"({"leaderboards": {"board": {"Player": "7"}}})", R"([1, 2])"}) {
        SCOPED_TRACE(content);
        sftest::TempFolder temp;
        storetest::WriteBytes(temp / "leaderboard.json", content);
        // Must exist before the world, so that errors logged while the services are being
        // installed are captured too.
        sf::LogCapture log;
        ServiceWorld world(servicetest::Settings(), temp.path());
        EXPECT_TRUE(world.services->gameServices().leaderboard().Ranking("board").empty());
        EXPECT_TRUE(log.Contains((temp / "leaderboard.json").string(), sf::LogLevel::Error));
        EXPECT_EQ(storetest::ReadBytes(temp / "leaderboard.json.bad-1"), content);
    }
}

TEST(LocalGameServices, AlwaysFailingServiceRefusesSignInAndReports) {
    sf::ServiceSettings settings = servicetest::Settings();
    settings.gameServices.alwaysFails = true;
    ServiceWorld world(settings);
    sf::LocalGameServices& games = world.services->gameServices();
    games.Activate();
    Answers answers;
    games.Authenticate(answers.Record());
    world.engine.RunFor(0.5f);
    EXPECT_EQ(answers.results, std::vector<bool>{false});
    EXPECT_FALSE(games.IsAuthenticated());
}

TEST(LocalGameServices, ScreensListTheRecordsAndCloseOnTheirButton) {
    ServiceWorld world;
    sf::LocalGameServices& games = world.services->gameServices();
    games.ShowLeaderboard("board");
    EXPECT_EQ(world.services->overlays().count(), 0u) << "not signed in";
    SignIn(world);
    games.ReportScore(4, "board", {});
    games.ShowLeaderboard("board");
    // The cast gives null if another kind of overlay is on top, or none, and the ASSERT stops the
    // test before it is used.
    auto* list = dynamic_cast<sf::ListOverlay*>(world.services->overlays().top());
    ASSERT_TRUE(list);
    // The settings map the identifier "board" to this title.
    EXPECT_EQ(list->title(), "Stages cleared");
    ASSERT_EQ(list->rows().size(), 1u);
    EXPECT_EQ(list->rows()[0].right, "4");
    EXPECT_TRUE(list->rows()[0].highlight);
    // The button is placed for 540 x 960, the screen size ServiceWorld sets; the two must agree
    // for the tap to hit. Tap only queues the events, and the frames that follow deliver them.
    world.Tap(sf::overlay::CloseButton({540, 960}).centre());
    world.engine.RunFrames(2);
    EXPECT_EQ(world.services->overlays().count(), 0u);

    // With nobody to close it, a headless view goes by itself.
    games.ShowAchievements();
    EXPECT_EQ(world.services->overlays().count(), 1u);
    world.engine.RunFor(sf::Overlay::kHeadlessViewSeconds + 0.1f);
    EXPECT_EQ(world.services->overlays().count(), 0u);
}

TEST(LocalReview, ARequestedFlowShowsThePromptOnceAndKeepsTheRating) {
    sftest::TempFolder temp;
    {
        ServiceWorld world(servicetest::Settings(), temp.path());
        sf::LocalReview& review = world.services->review();
        std::optional<sf::ReviewInfo> info;
        review.RequestReviewFlow([&](sf::ReviewErrorCode e, sf::ReviewInfo i) {
            EXPECT_EQ(e, sf::ReviewErrorCode::NoError);
            info = i;
        });
        // The answer to the request needs a frame; until then `info` is empty and could not be
        // passed on.
        world.engine.RunFrames(1);
        ASSERT_TRUE(info);
        int done = 0;
        review.LaunchReviewFlow(*info, [&] { ++done; });
        ASSERT_EQ(world.services->overlays().count(), 1u);
        world.Tap(sf::ReviewOverlay::StarButton({540, 960}, 4).centre());
        world.engine.RunFrames(2);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(review.rating(), 4);
        // The same info is already used up, so no prompt opens, but the callback still runs and
        // `done` goes from 1 to 2. A caller waiting for it is never left hanging.
        review.LaunchReviewFlow(*info, [&] { ++done; });  // a flow launches once
        world.engine.RunFrames(2);
        EXPECT_EQ(done, 2);
        EXPECT_EQ(world.services->overlays().count(), 0u);
    }
    ServiceWorld again(servicetest::Settings(), temp.path());
    EXPECT_EQ(again.services->review().rating(), 4);
}

TEST(LocalReview, AlwaysFailingServiceNamesItsError) {
    sf::ServiceSettings settings = servicetest::Settings();
    settings.review.alwaysFails = true;
    ServiceWorld world(settings);
    sf::ReviewErrorCode error = sf::ReviewErrorCode::NoError;
    world.services->review().RequestReviewFlow(
        [&](sf::ReviewErrorCode e, sf::ReviewInfo) { error = e; });
    world.engine.RunFrames(1);
    EXPECT_EQ(sf::ReviewErrorCodeName(error), "ServiceUnavailable");
}

TEST(ServiceOverlays, DrawOnACanvasWithoutAWindow) {
    sf::Canvas2D canvas;
    canvas.SetSize({540, 960});
    sf::ListOverlay list("Stages cleared", {{"1.  Player", "7", true}}, "No scores yet");
    sf::ReviewOverlay review([](int) {});
    sf::AdOverlay ad("Rewarded_Android", 5.0f, 2.0f, true, [](sf::AdOverlay::Outcome) {});
    for (const sf::Overlay* overlay :
         std::initializer_list<const sf::Overlay*>{&list, &review, &ad}) {
        // Empties the canvas between overlays, so the vertex count below comes from the current
        // one alone.
        canvas.Clear();
        overlay->Draw(canvas);
        EXPECT_GT(canvas.vertices().size(), 6u);
    }
}

}  // namespace
