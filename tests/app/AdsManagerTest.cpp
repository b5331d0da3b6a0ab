/*
 * Plays simulated advertisements in a headless AppWorld and checks which AdsManager events come
 * out, and with which id. A test waits until the rewarded placement is ready, requests a video
 * through GameManager, then steps frames until the overlay has gone or the outcome is reported.
 * The events are static and shared by every world, so listeners have to be removed before the
 * objects they capture are destroyed.
 */
#include <gtest/gtest.h>

#include "app/AppWorld.h"
#include "platform/input/Input.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/OverlayDrawing.h"

namespace {

using apptest::AppWorld;
using AdsType = AdsManager::AdsType;

/// Records every class-level event with its id while alive.
struct AdsEvents {
    // Each listener captures this, so the object must stay at one address while it is registered.
    AdsEvents() {
        Listen(AdsManager::onReady, "ready");
        Listen(AdsManager::onStart, "start");
        Listen(AdsManager::onFinished, "finished");
        Listen(AdsManager::onSkipped, "skipped");
        Listen(AdsManager::onFailed, "failed");
    }
    ~AdsEvents() {
        for (auto& [event, id] : listeners)
            event->RemoveListener(id);
    }
    void Listen(AdsManager::AdsEvent& event, std::string name) {
        listeners.emplace_back(&event, event.AddListener([this, name](const std::string& id) {
            seen.push_back(name + " " + id);
        }));
    }
    std::vector<std::pair<AdsManager::AdsEvent*, sf::ListenerId>> listeners;
    std::vector<std::string> seen;
};

bool RewardedReady(AppWorld& w) {
    return w.services->advertising().IsReady(AdsManager::myRewardPlacementID);
}

// The report reaches the events a frame after the placement turns ready, hence the extra frame.
void RunUntilReady(AppWorld& w) {
    ASSERT_TRUE(w.RunUntil([&] { return RewardedReady(w); }, 5.0f));
    w.engine.RunFrames(1);  // the ready report
}

/// Until the advertisement on screen has gone and its finish has been reported.
void RunUntilShown(AppWorld& w) {
    // Call this only once an advertisement is on screen: with no overlay the wait ends at once.
    ASSERT_TRUE(w.RunUntil([&] { return w.services->overlays().count() == 0; }, 30.0f));
    w.engine.RunFrames(1);
}

TEST(AdsManager, ARequestWhileNothingIsReadyIsDroppedAndAnEarlierVideoKeepsItsId) {
    // Declared before the world, so it hears everything from the world's construction on and
    // outlives it.
    AdsEvents events;
    AppWorld w;
    AdsManager& ads = w.gameManager->GetAdsManager();
    w.gameManager->ShowRewardAD(AdsType::RewardedVideo, "Lobby-Gold");
    EXPECT_EQ(ads.GetCurrentAdsID(), "");
    EXPECT_TRUE(ads.GetShowHistory().empty());
    RunUntilReady(w);
    // The ready event carries the current request's id, still empty here because the early request
    // was dropped, which leaves the trailing space.
    EXPECT_EQ(events.seen, std::vector<std::string>{"ready "}) << "no request accepted yet";

    w.gameManager->ShowRewardAD(AdsType::RewardedVideo, "Clear_Reward");
    w.engine.RunFrames(1);
    w.gameManager->ShowRewardAD(AdsType::RewardedVideo, "Lobby-Gold");  // while it plays
    // The second request neither replaces the id nor queues a video, so the finish below still
    // belongs to the first.
    EXPECT_EQ(ads.GetCurrentAdsID(), "Clear_Reward");
    RunUntilShown(w);
    EXPECT_EQ(events.seen,
              (std::vector<std::string>{"ready ", "start Clear_Reward", "finished Clear_Reward"}));
}

TEST(AdsManager, TwoScreensListeningPayOnlyForTheirOwnVideo) {
    AppWorld w;
    GameManager& gm = *w.gameManager;
    // The lobby gold panel and the bonus box, each with its own id.
    const sf::ListenerId gold = AdsManager::onFinished.AddListener([&](const std::string& id) {
        if (id == "Lobby-Gold")
            gm.AddGold(GameManager::ADS_LOBBYGOLD_GOLD_VALUE);
    });
    const sf::ListenerId bonus = AdsManager::onFinished.AddListener([&](const std::string& id) {
        if (id == "Lobby_Bonus_Reward")
            gm.AddGold(GameManager::ADS_LOBBY_BONUS_GOLD_VALUE);
    });
    RunUntilReady(w);
    gm.ShowRewardAD(AdsType::RewardedVideo, "Lobby_Bonus_Reward");
    RunUntilShown(w);
    // Both listeners hear the finish, but only the one whose id matches pays; 200 is the bonus
    // alone.
    EXPECT_EQ(gm.GetGold(), 200);
    AdsManager::onFinished.RemoveListener(gold);
    AdsManager::onFinished.RemoveListener(bonus);
}

TEST(AdsManager, AnInterstitialRaisesNothing) {
    AppWorld w;
    RunUntilReady(w);
    // Created after the wait, so the rewarded placement's ready report is not among the recorded
    // events.
    AdsEvents events;
    w.gameManager->ShowRewardAD(AdsType::Interstitial, "Game_ADS_Cycle");
    ASSERT_EQ(w.services->overlays().count(), 1u);
    EXPECT_EQ(dynamic_cast<sf::AdOverlay*>(w.services->overlays().top())->placement(),
              AdsManager::myInterstitialPlacementID);
    RunUntilShown(w);
    w.engine.RunFor(3.0f);  // the interstitial placement fills again, unreported
    EXPECT_TRUE(events.seen.empty());
}

TEST(AdsManager, SkippedAndFailedVideosCarryTheIdToTheirOwnEvents) {
    AdsEvents events;
    sf::ServiceSettings failing = apptest::ShippedSettings();
    // The placement still becomes ready; the failure is reported only once the video is shown.
    failing.advertising.alwaysFails = true;
    AppWorld failWorld(failing);
    RunUntilReady(failWorld);
    failWorld.gameManager->ShowRewardAD(AdsType::RewardedVideo, "Clear_Reward");
    failWorld.engine.RunFrames(1);
    // Only the latest entry is compared, since ready and start reports from both worlds land in
    // the same list.
    EXPECT_EQ(events.seen.back(), "failed Clear_Reward");

    AppWorld w;
    RunUntilReady(w);
    w.gameManager->ShowRewardAD(AdsType::RewardedVideo, "Lobby-Gold");
    sf::Input& input = *w.engine.GetSystem<sf::Input>();
    // Must match the size given to CloseButton below, or the tap would be aimed for another
    // layout.
    input.SetScreenSize(540, 960);
    // Runs just past closeAfter, so that the tap comes once the video may be closed.
    w.engine.RunFor(w.services->settings().advertising.closeAfter + 0.1f);
    const glm::vec2 close = sf::overlay::CloseButton({540, 960}).centre();
    // Down and up share pointer id 1 and one position, which makes them a single tap.
    input.Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, close});
    input.Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, close});
    w.engine.RunFrames(3);
    EXPECT_EQ(events.seen.back(), "skipped Lobby-Gold");
}

}  // namespace
