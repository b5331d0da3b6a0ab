/*
 * Plays the lobby's bonus offer, gold panel and reward boxes with taps, frames and simulated
 * videos. A watch button starts a video under an id; when it finishes, the screen that knows the
 * id opens its own box, and the box's callback pays the gold once the opening clip has played.
 * Checks of a payment therefore wait twice, first for the video to go and then for the box to
 * hide. Time is the engine's own and moves in frames, which lets the tests expect exact countdown
 * texts, and clip times to within a few frames.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/RewardWorld.h"

namespace {

using rewardtest::Miss;
using rewardtest::MissName;
using rewardtest::MissSettings;
using rewardtest::PanelOpen;
using rewardtest::RewardLobby;
using rewardtest::Shown;

constexpr const char* kButtonSound = "sfx_ui_button_down";
constexpr float kBoxSeconds = 2.6f;  // drop 1.0 s, hover 0.6 s, opening 1.0 s

// A reference to the live label: a test that compares the text across frames has to copy it first.
const std::string& RemainingText(const UIBonusReward& bonus) {
    return bonus.textRemainingTime->text;
}
sf::Node& Gift(const UIBonusReward& bonus) {
    return *bonus.btnBonusReward->node();
}

/// Until the video on screen has played to its end by itself and the box it paid for has
/// opened and gone.
void RunUntilVideoAndBoxAreOver(RewardLobby& w, UIBoxOpener& box) {
    // A failed ASSERT_ leaves this helper but not the test that called it, which goes on to its
    // next line.
    ASSERT_TRUE(w.RunUntil([&] { return !w.AdShowing(); }, 30.0f));
    ASSERT_TRUE(w.RunUntil([&] { return Shown(box.node()); }, 1.0f)) << "no box for the video";
    ASSERT_TRUE(w.RunUntil([&] { return !Shown(box.node()); }, kBoxSeconds + 0.5f));
}

TEST(RewardScreens, LoadHiddenWithEveryPartWiredAndThumbSizedButtons) {
    RewardLobby w;
    UIBonusReward& bonus = *w.bonus;
    UIPanelGoldADS& gold = *w.gold;
    ASSERT_TRUE(bonus.btnBonusReward && bonus.btnWatch && bonus.textRemainingTime &&
                bonus.panelRewardBoxADS && bonus.boxOpener);
    ASSERT_TRUE(gold.btnPanelExit && gold.btnWatch && gold.boxOpener);
    // Each screen needs a box of its own: the tests below tell by the box which screen's video was
    // paid.
    EXPECT_NE(gold.boxOpener.get(), bonus.boxOpener.get());
    EXPECT_TRUE(gold.boxOpener->MissingClipEvents().empty());

    // Nothing shows before an offer or an opening: no gift, panels waiting out of view, boxes
    // hidden.
    w.engine().Frame();
    EXPECT_FALSE(bonus.IsOpened());
    EXPECT_FALSE(Shown(&Gift(bonus)));
    EXPECT_FALSE(PanelOpen(bonus.panelRewardBoxADS.get()));
    EXPECT_FALSE(PanelOpen(&gold));
    EXPECT_FALSE(Shown(bonus.boxOpener->node()));
    EXPECT_FALSE(Shown(gold.boxOpener->node()));

    // Shown, every button is at least 120 canvas units (60 pixels here) across.
    gold.Open();
    bonus.Open(120.0f);
    bonus.panelRewardBoxADS->Open();
    for (const sf::Node* button :
         {gold.btnPanelExit->node(), gold.btnWatch->node(), bonus.btnBonusReward->node(),
          bonus.btnWatch->node(), bonus.panelRewardBoxADS->btnExit->node()}) {
        const sf::ScreenRect r = sf::ui::FrameOf(*button).rect;
        EXPECT_GE(std::min(r.width, r.height), 60.0f) << button->name();
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 540 && r.y + r.height <= 960)
            << button->name() << " is off screen";
    }
}

/// The shipped reward box's animation, read as data to be broken.
nlohmann::json RewardBoxClips() {
    // The last two arguments make a malformed file throw and let the JSON contain comments. Each
    // call parses the file anew, so one case's damage doesn't reach the next.
    std::ifstream in(std::filesystem::path(STILLFIRE_DATA_DIR) / "Animations" / "RewardBox.json");
    return nlohmann::json::parse(in, nullptr, true, true);
}

TEST(RewardScreens, ABoxWithoutAStateOrEventItWaitsForIsRefused) {
    using Json = nlohmann::json;
    // Moves the event by one frame rather than removing it: 29 becomes 28 and 0 becomes 1. The
    // clip still has its event, but no longer on the first or last frame, where the box needs it.
    const auto dropEvent = [](Json& clips, const char* clip, int frame) {
        for (Json& c : clips["clips"])
            if (c["name"] == clip)
                for (Json& e : c["events"])
                    if (e["frame"] == frame)
                        e["frame"] = frame == 0 ? 1 : frame - 1;
    };
    struct Case {
        const char* broken;
        std::function<void(Json&)> breakIt;
        const char* error;
    };
    // The frames fit clips of 30 frames a second: 'open' lasts 1.0 s and ends on frame 29,
    // 'spawn_idle' lasts 0.6 s and ends on 17. The last two cases go by position, so the order in
    // RewardBox.json matters: clip 1 has to be the drop and state 2 'spawn_idle'.
    const std::vector<Case> cases{
        {"the end of the opening", [&](Json& c) { dropEvent(c, "open", 29); },
         "'open' has no event on its last frame"},
        {"the start of the opening", [&](Json& c) { dropEvent(c, "open", 0); },
         "'open' has no event on its first frame"},
        {"the end of the hover", [&](Json& c) { dropEvent(c, "spawn_idle", 17); },
         "'spawn_idle' has no event on its last frame"},
        {"the drop", [](Json& c) { c["clips"][1]["events"][0]["id"] = "drop"; },
         "no event 'idle_to_spawn22'"},
        {"a state", [](Json& c) { c["states"].erase(2); }, "no state 'spawn_idle'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        apptest::AppWorld w;
        sf::Resources& resources = sf::Resources::Of(w.engine);
        sf::LogCapture log;
        Json clips = RewardBoxClips();
        c.breakIt(clips);
        // A bare box: the opener refers to the event controller in the child by its id, and the
        // controller to the animator in the same way. Both get the same broken clips, so they
        // agree with each other and it is the opener's demands that fail.
        const Json box = {{"components", {{{"type", "UIBoxOpener"}, {"boxAEC", "aec"}}}},
                          {"children",
                           {{{"components",
                              {{{"type", "Animator"}, {"id", "animator"}, {"controller", clips}},
                               {{"type", "AnimationEventController"},
                                {"id", "aec"},
                                {"animator", "animator"},
                                {"animationEvents", clips}}}}}}}};
        // The refusal comes at loading, before a box could wait for an event that doesn't arrive
        // and so never pay.
        EXPECT_EQ(resources.LoadTemplateFromString(box.dump(), "BadBox"), nullptr);
        ASSERT_FALSE(resources.errors().empty());
        EXPECT_NE(resources.errors().back().find(c.error), std::string::npos)
            << resources.errors().back();
    }
}

TEST(BoxOpener, DropsHoversAndOpensWithItsSoundsThenPaysOnceAndHides) {
    RewardLobby w;
    UIBoxOpener& box = *w.gold->boxOpener;
    int paid = 0;
    double openedAt = -1;
    std::vector<std::pair<std::string, double>> heard;
    const double start = w.engine().time();
    box.Open([&] {
        ++paid;
        openedAt = w.engine().time() - start;
    });
    EXPECT_TRUE(Shown(box.node()));
    EXPECT_EQ(box.state, Brindle::UI::UIBase::State::Opened);
    // Cleared after Open, so the history starts at index 0 with what the animation itself plays.
    w.audio().ClearHistory();
    size_t seen = 0;
    std::vector<std::pair<std::string, double>> clips;
    // The condition is checked as the frames go by and doubles as a recorder, so each time noted
    // is that of the check that first saw the sound or clip. That is why the comparisons below
    // allow a few frames.
    ASSERT_TRUE(w.RunUntil(
        [&] {
            for (; seen < w.audio().GetHistory().size(); ++seen)
                heard.emplace_back(w.audio().GetHistory()[seen].name, w.engine().time() - start);
            const sf::AnimationClip* clip = box.boxAEC->animator->GetCurrentClip(0);
            if (clip && (clips.empty() || clips.back().first != clip->name))
                clips.emplace_back(clip->name, w.engine().time() - start);
            return !Shown(box.node());
        },
        4.0f));
    const double frame = 1.0 / 60.0;
    // The drop sound at frame 22 of the fall, the opening sound as the lid goes; one of each.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "sfx_ui_box_drop");
    // The clips run at 30 frames a second while a step here is 1/60 s: frame 22 falls at 0.733 s,
    // give or take 0.033 s.
    EXPECT_NEAR(heard[0].second, 22.0 / 30.0, 2 * frame);
    EXPECT_EQ(heard[1].first, "sfx_ui_box_open");
    EXPECT_NEAR(heard[1].second, 1.6, 3 * frame);
    for (const AudioManager::PlayedSound& s : w.audio().GetHistory()) {
        EXPECT_EQ(s.type, AudioManager::SoundType::Effect);
        EXPECT_EQ(s.maxSimultaneousCount, 1);
    }
    // More than three is allowed, as the animator goes back to idle at the end.
    ASSERT_GE(clips.size(), 3u);
    EXPECT_EQ(clips[0].first, "idle_to_spawn");
    EXPECT_EQ(clips[1].first, "spawn_idle");
    EXPECT_NEAR(clips[1].second, 1.0, 3 * frame);
    EXPECT_EQ(clips[2].first, "open");
    EXPECT_NEAR(clips[2].second, 1.6, 4 * frame);
    // Paid when "open" has played, then closed and back at rest.
    EXPECT_EQ(paid, 1);
    EXPECT_NEAR(openedAt, kBoxSeconds, 5 * frame);
    EXPECT_EQ(box.state, Brindle::UI::UIBase::State::Closed);
    EXPECT_FALSE(box.HasPendingCallback());
    EXPECT_TRUE(box.boxAEC->animator->IsInState("idle"));
    // Longer than a whole run of 2.6 s, so a second payment would have shown.
    w.engine().RunFor(3.0f);
    EXPECT_EQ(paid, 1);
}

TEST(BoxOpener, OpeningAgainWhileItRunsReplacesTheCallbackAndStartsOver) {
    RewardLobby w;
    UIBoxOpener& box = *w.gold->boxOpener;
    std::vector<std::string> paid;
    box.Open([&] { paid.push_back("first"); });
    w.engine().RunFor(2.0f);  // hovering, nearly open
    // The drop and the hover take 1.6 s, so at 2.0 s the lid has been opening for 0.4 s and the
    // first callback is 0.6 s away.
    ASSERT_TRUE(box.boxAEC->animator->IsInState("open"));
    box.Open([&] { paid.push_back("second"); });
    EXPECT_TRUE(box.boxAEC->animator->IsInState("idle_to_spawn"));
    // After 2.5 s the old run would have paid long ago and the new one is 0.1 s short of its end,
    // so an empty list proves both the restart and the dropped callback.
    w.engine().RunFor(kBoxSeconds - 0.1f);
    EXPECT_TRUE(paid.empty()) << "the sequence starts over";
    ASSERT_TRUE(w.RunUntil([&] { return !Shown(box.node()); }, 0.5f));
    EXPECT_EQ(paid, std::vector<std::string>{"second"});
}

TEST(BonusOffer, RunsItsCountdownForTwoMinutesThenClosesWithItsPanel) {
    RewardLobby w;
    UIBonusReward& bonus = *w.bonus;
    w.engine().Frame();  // offers come while the lobby runs, inside a frame of its own
    const double start = w.engine().time();
    bonus.Open(GameManager::ADS_BONUS_TIME_LIMIT);
    EXPECT_TRUE(bonus.IsOpened());
    EXPECT_TRUE(Shown(&Gift(bonus)));
    EXPECT_EQ(w.Played("sfx_ui_bonus_box_open"), 1);
    // The countdown takes its first step in the frame it starts in.
    EXPECT_EQ(RemainingText(bonus), "01:59");

    // The gift opens the offer panel, with the button sound.
    w.Tap(Gift(bonus));
    EXPECT_TRUE(PanelOpen(bonus.panelRewardBoxADS.get()));
    EXPECT_EQ(w.Played(kButtonSound), 1);

    w.engine().RunFor(60.0f);
    EXPECT_EQ(RemainingText(bonus), "00:59");
    // The offer panel is still open here, so the end of the offer has to close it without a tap.
    ASSERT_TRUE(w.RunUntil([&] { return !bonus.IsOpened(); }, 61.0f));
    EXPECT_NEAR(w.engine().time() - start, 120.0, 2.0 / 60.0);
    EXPECT_EQ(RemainingText(bonus), "00:00");
    EXPECT_FALSE(Shown(&Gift(bonus)));
    EXPECT_FALSE(PanelOpen(bonus.panelRewardBoxADS.get()));

    // A later offer starts afresh.
    bonus.Open(30.0f);
    EXPECT_EQ(RemainingText(bonus), "00:29");
    w.engine().RunFor(30.5f);
    EXPECT_FALSE(bonus.IsOpened());
}

TEST(BonusOffer, TheOfferPanelsExitKeepsTheOfferRunning) {
    RewardLobby w;
    UIBonusReward& bonus = *w.bonus;
    bonus.Open(120.0f);
    w.Tap(Gift(bonus));
    ASSERT_TRUE(PanelOpen(bonus.panelRewardBoxADS.get()));
    w.Tap(*bonus.panelRewardBoxADS->btnExit->node());
    EXPECT_FALSE(PanelOpen(bonus.panelRewardBoxADS.get()));
    EXPECT_EQ(w.Played(kButtonSound), 2);
    EXPECT_TRUE(bonus.IsOpened());
    EXPECT_TRUE(Shown(&Gift(bonus)));
    const std::string before = RemainingText(bonus);
    w.engine().RunFor(2.0f);
    EXPECT_NE(RemainingText(bonus), before) << "the countdown goes on";
    // And the gift opens the panel again.
    w.Tap(Gift(bonus));
    EXPECT_TRUE(PanelOpen(bonus.panelRewardBoxADS.get()));
}

TEST(BonusOffer, LeavingTheLobbyEndsARunningOffer) {
    RewardLobby w;
    UIBonusReward& bonus = *w.bonus;
    bonus.Open(120.0f);
    w.engine().RunFor(10.0f);
    // Hiding a parent is enough: the offer has to end at once, without waiting for a frame, and is
    // not kept for the lobby's return.
    w.lobby->SetActive(false);  // the lobby's screen hidden for a match
    EXPECT_FALSE(bonus.IsOpened());
    w.engine().RunFor(1.0f);
    w.lobby->SetActive(true);
    EXPECT_FALSE(bonus.IsOpened());
    EXPECT_FALSE(Shown(&Gift(bonus)));
    // So the next return to the lobby may offer one again.
    bonus.Open(120.0f);
    w.engine().RunFor(1.0f);
    // One frame at the start and one second after it take 120 to 118.98, hence 01:58.
    EXPECT_EQ(RemainingText(bonus), "01:58");
}

TEST(RewardedVideos, TheBonusVideoPaysTwoHundredOnlyThroughTheBonusBoxAndUsesTheOfferUp) {
    RewardLobby w;
    UIBonusReward& bonus = *w.bonus;
    UIPanelGoldADS& gold = *w.gold;
    gold.Open();  // the gold panel listens too, open or not
    gold.Close();
    ASSERT_TRUE(w.RunUntilReady());
    bonus.Open(120.0f);
    w.Tap(Gift(bonus));
    w.Tap(*bonus.btnWatch->node());
    // The watch button: sound, the video, and the offer is gone at once.
    EXPECT_EQ(w.Played(kButtonSound), 2);
    EXPECT_TRUE(w.AdShowing());
    // The finished event carries this id, by which each screen knows its own video.
    EXPECT_EQ(w.game().GetAdsManager().GetCurrentAdsID(), "Lobby_Bonus_Reward");
    // The offer is used up by the tap, not by the payment, so the same gift can't start a second
    // video.
    EXPECT_FALSE(bonus.IsOpened());
    EXPECT_FALSE(Shown(&Gift(bonus)));
    EXPECT_FALSE(PanelOpen(bonus.panelRewardBoxADS.get()));
    const std::string stopped = RemainingText(bonus);
    w.engine().RunFor(3.0f);
    EXPECT_EQ(RemainingText(bonus), stopped) << "the countdown stopped";

    // The video's end drops the bonus box; the gold panel's box stays put.
    ASSERT_TRUE(w.RunUntil([&] { return !w.AdShowing(); }, 30.0f));
    ASSERT_TRUE(w.RunUntil([&] { return Shown(bonus.boxOpener->node()); }, 1.0f));
    EXPECT_FALSE(Shown(gold.boxOpener->node()));
    EXPECT_EQ(w.game().GetGold(), 0) << "paid when the box has opened";
    ASSERT_TRUE(w.RunUntil([&] { return !Shown(bonus.boxOpener->node()); }, kBoxSeconds + 0.5f));
    EXPECT_EQ(w.game().GetGold(), GameManager::ADS_LOBBY_BONUS_GOLD_VALUE);
    EXPECT_EQ(w.Played("sfx_ui_box_open"), 1);
    w.engine().RunFor(5.0f);
    EXPECT_EQ(w.game().GetGold(), 200);
    EXPECT_FALSE(bonus.IsOpened());
}

TEST(RewardedVideos, EveryGoldVideoPaysAHundredOnceAndThePanelStaysOpenForMore) {
    sftest::TempFolder profile;
    {
        // The block around this world destroys it before a second one reads the same profile
        // folder, so the gold found there comes from what was stored.
        RewardLobby w(apptest::ShippedSettings(), profile.path());
        UIBonusReward& bonus = *w.bonus;
        UIPanelGoldADS& gold = *w.gold;
        bonus.Open(600.0f);  // a bonus offer running meanwhile is not paid
        gold.Open();
        ASSERT_TRUE(PanelOpen(&gold));
        ASSERT_TRUE(w.RunUntilReady());
        for (int video = 1; video <= 2; ++video) {
            SCOPED_TRACE(video);
            w.Tap(*gold.btnWatch->node());
            EXPECT_EQ(w.Played(kButtonSound), video);
            ASSERT_TRUE(w.AdShowing());
            RunUntilVideoAndBoxAreOver(w, *gold.boxOpener);
            EXPECT_EQ(w.game().GetGold(), 100 * video);
            EXPECT_FALSE(Shown(bonus.boxOpener->node()));
            EXPECT_TRUE(PanelOpen(&gold)) << "the panel stays open";
            // The next tap needs another loaded video; without this wait it could meet the
            // not-ready case.
            ASSERT_TRUE(w.RunUntilReady());
        }
        EXPECT_TRUE(bonus.IsOpened());
        w.engine().RunFor(5.0f);
        EXPECT_EQ(w.game().GetGold(), 200);
        // The panel's exit, with the sound.
        w.Tap(*gold.btnPanelExit->node());
        EXPECT_FALSE(PanelOpen(&gold));
        EXPECT_EQ(w.Played(kButtonSound), 3);
        w.game().Save();
    }
    // The payments are in the stored profile, exactly once each.
    apptest::AppWorld again(apptest::ShippedSettings(), profile.path());
    EXPECT_EQ(again.gameManager->GetGold(), 200);
}

TEST(RewardedVideos, AGoldPanelClosedWhileItsVideoPlaysComesBackForTheBoxToPay) {
    RewardLobby w;
    UIPanelGoldADS& gold = *w.gold;
    gold.Open();
    ASSERT_TRUE(w.RunUntilReady());
    w.Tap(*gold.btnWatch->node());
    ASSERT_TRUE(w.AdShowing());
    // A touch on the video never reaches the panel's exit beneath it...
    w.Tap(*gold.btnPanelExit->node());
    ASSERT_TRUE(PanelOpen(&gold));
    // ...but a panel closed meanwhile all the same comes back.
    gold.Close();
    ASSERT_FALSE(PanelOpen(&gold));
    RunUntilVideoAndBoxAreOver(w, *gold.boxOpener);
    EXPECT_EQ(w.game().GetGold(), 100);
    EXPECT_TRUE(PanelOpen(&gold));
}

TEST(RewardedVideos, AnotherScreensVideoPaysNeitherPanel) {
    RewardLobby w;
    // Both screens are open and listening, so it is the id of the video that keeps them from
    // paying.
    w.bonus->Open(600.0f);
    w.gold->Open();
    ASSERT_TRUE(w.RunUntilReady());
    w.game().ShowRewardAD(AdsManager::AdsType::RewardedVideo, "Clear_Reward");
    int finished = 0;
    // onFinished is static and outlives this test, while the listener refers to a local; it has to
    // be removed before the test returns.
    const sf::ListenerId id = AdsManager::onFinished.AddListener([&](const std::string& ads) {
        EXPECT_EQ(ads, "Clear_Reward");
        ++finished;
    });
    ASSERT_TRUE(w.RunUntil([&] { return !w.AdShowing(); }, 30.0f));
    w.engine().RunFor(kBoxSeconds + 1.0f);
    AdsManager::onFinished.RemoveListener(id);
    // The event did go out once, so the missing boxes mean that it was ignored and not that it
    // failed to come.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Shown(w.gold->boxOpener->node()));
    EXPECT_FALSE(Shown(w.bonus->boxOpener->node()));
    EXPECT_EQ(w.game().GetGold(), 0);
    EXPECT_TRUE(w.bonus->IsOpened());
}

class MissedVideo : public ::testing::TestWithParam<Miss> {
protected:
    /// Waits for the placement (when it can ever fill), taps `watch` and lets the video miss.
    static void WatchAndMiss(RewardLobby& w, Miss miss, const sf::Node& watch) {
        // A placement that can't fill would keep RunUntilReady waiting in vain, so this case taps
        // at once.
        if (miss != Miss::NotReady) {
            ASSERT_TRUE(w.RunUntilReady());
        }
        w.Tap(watch);
        if (miss == Miss::Skipped) {
            ASSERT_TRUE(w.AdShowing());
            w.SkipAd();
        }
        // When the video isn't ready none is showing, so this passes at once; the wait after it
        // gives a wrongly opened box time to run and pay.
        EXPECT_TRUE(w.RunUntil([&] { return !w.AdShowing(); }, 30.0f));
        w.engine().RunFor(kBoxSeconds + 1.0f);
    }
};

// Both screens are tried in one world, the gold panel first. It must survive the miss, while the
// bonus offer is spent by the tap even though nothing was paid.
TEST_P(MissedVideo, PaysNothingTheGoldPanelStaysUsableAndTheBonusOfferIsGone) {
    const Miss miss = GetParam();
    RewardLobby w(MissSettings(miss));
    UIBonusReward& bonus = *w.bonus;
    UIPanelGoldADS& gold = *w.gold;

    gold.Open();
    WatchAndMiss(w, miss, *gold.btnWatch->node());
    EXPECT_EQ(w.game().GetGold(), 0);
    EXPECT_FALSE(Shown(gold.boxOpener->node()));
    EXPECT_TRUE(PanelOpen(&gold)) << "ready for another try";
    EXPECT_TRUE(gold.btnWatch->node()->GetComponent<sf::ui::Button>()->interactable());
    // Closed because the open gold panel would take the touch meant for the gift.
    gold.Close();

    bonus.Open(120.0f);
    w.Tap(Gift(bonus));
    WatchAndMiss(w, miss, *bonus.btnWatch->node());
    EXPECT_EQ(w.game().GetGold(), 0);
    EXPECT_FALSE(Shown(bonus.boxOpener->node()));
    EXPECT_FALSE(bonus.IsOpened());
    EXPECT_FALSE(Shown(&Gift(bonus)));
}

INSTANTIATE_TEST_SUITE_P(RewardedVideos, MissedVideo,
                         ::testing::Values(Miss::Skipped, Miss::Failed, Miss::NotReady), MissName);

}  // namespace
