// The result panels say why a match ended and lead on: the cause, the race time and the
// stage's best, the lamps gone, the chase view kept, and RETRY and NEXT down the road a start
// takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RoadWorld.h"
#include "app/StoredProfile.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "presentation/CameraManager.h"
#include "presentation/MatchView.h"
#include "runners/Player.h"
#include "ui/ResultSummary.h"
#include "ui/UIGame.h"
#include "ui/UIPanelGameClear.h"
#include "ui/UIPanelGameOver.h"

namespace {

using apptest::RoadWorld;
using Cause = Ingame::ResultCause;
using State = GameManager::GameState;

TEST(ResultText, TimesBestsAndDistancesAsThePanelsWriteThem) {
    // The seconds are rounded to hundredths before they are split into minutes: 59.999 becomes
    // 60.00 and carries into 1:00.00, where splitting first would show 0:60.00. A negative time is
    // written as zero.
    const struct {
        double seconds;
        const char* text;
    } times[] = {{0.0, "0:00.00"},
                 {42.374, "0:42.37"},
                 {59.999, "1:00.00"},
                 {65.2, "1:05.20"},
                 {-3.0, "0:00.00"}};
    for (const auto& t : times)
        EXPECT_EQ(ResultText::Time(t.seconds), t.text) << t.seconds;
    // A negative best stands for a stage without one, as GetBestTime gives after a lost first
    // match.
    EXPECT_EQ(ResultText::Best(-1.0f), "-:--.--");
    // 40.125 has an exact binary value, so this is a true half; it goes up to 40.13, where
    // rounding halves to even would give 40.12.
    EXPECT_EQ(ResultText::Best(40.125f), "0:40.13");
    // The share of the way is cut, not rounded: 62.9 percent stays 62. Beyond the goal it stops at
    // 100.
    EXPECT_EQ(ResultText::Distance(0.629f), "62% OF THE WAY");
    EXPECT_EQ(ResultText::Distance(1.5f), "100% OF THE WAY");
    EXPECT_TRUE(ResultText::Cause(Cause::None).empty());
    EXPECT_TRUE(ResultText::Tip(Cause::Goal).empty());
}

/// A match of stage 1 with the window's match view, its race started.
struct Race {
    // A constructor can't use the ASSERT_ macros, so a match that doesn't come or doesn't start is
    // thrown, which gtest reports as the test's failure.
    explicit Race(const sf::ServiceSettings& settings = apptest::ShippedSettings())
        : world(std::nullopt, settings) {
        world.engine.Frame();
        match = world.EnterMatch(1);
        if (!match)
            throw std::runtime_error("no match");
        world.engine.CreateNodeIn(*match->node()->scene(), "MatchView")
            ->AddComponent<MatchView>()
            ->ingame = match;
        hud = match->GetUIGame();
        if (!world.RunUntil([&] { return match->IsRaceStarted(); }, 30.0f))
            throw std::runtime_error("the race never started");
        world.engine.RunFor(2.0f);
    }
    // Both checks are needed: a panel can keep its Opened state under an inactive parent. A null
    // panel counts as not open.
    bool Open(const Brindle::UI::UIBase* panel) {
        return panel && panel->state == Brindle::UI::UIBase::State::Opened &&
               panel->node()->activeInHierarchy();
    }
    std::string Label(const sf::Ref<sf::ui::Text>& text) { return text ? text->text : ""; }

    RoadWorld world;
    // Both point into the first match. Once RETRY or NEXT has been followed, take the HUD from the
    // new match and use this pointer just to tell the two apart.
    Ingame* match = nullptr;
    UIGame* hud = nullptr;
};

TEST(ResultPanels, EachCauseIsNamedWithTheTimeAndTheLampsGoOut) {
    const struct {
        Cause cause;
        void (*end)(Ingame&);
    } cases[] = {
        {Cause::Burnt, [](Ingame& m) { m.GetPlayer()->Die(); }},
        {Cause::OutOfTime, [](Ingame& m) { m.GameOver(); }},
        {Cause::Goal, [](Ingame& m) { m.GetPlayer()->TransitionToState("goal"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ResultText::Cause(c.cause));
        // A new world for each cause keeps the goal case a first clear and gives each ending a
        // running race.
        Race r;
        c.end(*r.match);
        EXPECT_EQ(r.match->GetResultCause(), c.cause);
        const bool won = c.cause == Cause::Goal;
        UIPanelGameOver& over = *r.hud->panelGameOver;
        UIPanelGameClear& clear = *r.hud->panelGameClear;
        // The panel opens some time after the end, so it gets three seconds. The conditional
        // operator needs one pointer type for both panels, hence the cast to UIBase.
        ASSERT_TRUE(r.world.RunUntil(
            [&] { return r.Open(won ? (Brindle::UI::UIBase*)&clear : &over); }, 3.0f));
        EXPECT_FALSE(r.Open(won ? (Brindle::UI::UIBase*)&over : &clear));
        // Nobody is told to stand still once the race is over; the chase view stays.
        EXPECT_FALSE(r.hud->redLight->activeInHierarchy());
        EXPECT_FALSE(r.hud->greenLight->activeInHierarchy());
        EXPECT_EQ(CameraManager::Instance()->GetMode(), CameraController::CameraMode::GamePlayer);
        // Read after the panel has opened, so the labels match only if the race clock stopped at
        // the end.
        const std::string time = ResultText::Time(r.match->GetRaceTime());
        if (won) {
            EXPECT_EQ(r.Label(clear.textTime), time);
            EXPECT_TRUE(clear.IsNewBest());  // the first clear of the stage
            EXPECT_TRUE(clear.newBest->activeInHierarchy());
            EXPECT_FLOAT_EQ(r.world.manager->GetBestTime(1),
                            static_cast<float>(r.match->GetRaceTime()));
            EXPECT_TRUE(clear.btnRetry->node()->activeInHierarchy());
            EXPECT_TRUE(clear.btnNext->node()->activeInHierarchy());
        } else {
            EXPECT_EQ(r.Label(over.textCause), ResultText::Cause(c.cause));
            EXPECT_EQ(r.Label(over.textTip), ResultText::Tip(c.cause));
            EXPECT_FALSE(r.Label(over.textTip).empty());
            EXPECT_EQ(r.Label(over.textTime), time);
            EXPECT_EQ(r.Label(over.textBest), "-:--.--");
            EXPECT_EQ(r.Label(over.textDistance), ResultText::Distance(r.match->GetCourseProgress(
                                                      r.match->GetPlayer()->GetPosition())));
            // A lost race stores no best, not even its time.
            EXPECT_LT(r.world.manager->GetBestTime(1), 0.0f);
        }
    }
}

TEST(ResultPanels, AVideoThatCannotPlayLeavesANoteWhereItsButtonWas) {
    sf::ServiceSettings noVideos = apptest::ShippedSettings();
    // With a fill rate of zero no video gets loaded, so the tap meets the not-ready case. It has
    // to be set before the world is built from these settings.
    noVideos.advertising.fillRate = 0.0f;
    Race r(noVideos);
    r.match->GetPlayer()->TransitionToState("goal");
    UIPanelGameClear& clear = *r.hud->panelGameClear;
    ASSERT_TRUE(r.world.RunUntil([&] { return r.Open(&clear); }, 3.0f));
    r.world.Tap(*clear.btnAdsReward->node());
    // activeSelf shows that the button itself was switched off, not a parent that would take the
    // note with it.
    EXPECT_FALSE(clear.btnAdsReward->node()->activeSelf());
    EXPECT_TRUE(clear.adsNote->activeInHierarchy());
    EXPECT_EQ(r.Label(clear.textAdsNote), UIPanelGameClear::NOTE_NOT_READY);
}

/// Plays the road after a result button until a match is there and uncovered again, or the
/// lobby shows.
bool ToTheNextMatchOrTheLobby(RoadWorld& w, const Ingame* left) {
    // The lobby state is also passed behind the cover on the way to a match, so the cover must be
    // gone before either end counts. The old match may still be found at first, hence the
    // comparison with the one left.
    return w.RunUntil(
        [&] {
            Ingame* now = w.Match();
            return !w.Covered() &&
                   ((now && now != left) || w.manager->GetGameState() == State::Lobby);
        },
        30.0f);
}

TEST(ResultPanels, RetryAndNextTakeTheRoadOfAStartIntoTheRightStage) {
    Race r;
    std::vector<State> states;
    r.world.manager->onChangedState.AddListener([&](State s) { states.push_back(s); });
    r.match->GetPlayer()->TransitionToState("goal");
    UIPanelGameClear& clear = *r.hud->panelGameClear;
    ASSERT_TRUE(r.world.RunUntil([&] { return r.Open(&clear); }, 3.0f));
    // Counted before the tap, to show that NEXT puts no ad in between.
    const size_t ads = r.world.manager->GetAdsManager().GetShowHistory().size();
    r.world.Tap(*clear.btnNext->node());
    ASSERT_TRUE(ToTheNextMatchOrTheLobby(r.world, r.match));
    // Through the lobby behind the cover (saved there), and on into stage 2.
    EXPECT_EQ(states, (std::vector<State>{State::Lobby, State::Game}));
    EXPECT_EQ(r.world.manager->GetCurrentDifficultyData()->index, 2);
    Ingame* second = r.world.Match();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->node()->scene()->name(),
              r.world.manager->GetGameDifficultyData(2)->sceneName);
    EXPECT_EQ(r.world.manager->GetPlayCount(), 1);
    EXPECT_EQ(r.world.manager->GetAdsManager().GetShowHistory().size(), ads);

    // Lost, RETRY: the same stage again.
    second->GameOver();
    UIPanelGameOver& over = *second->GetUIGame()->panelGameOver;
    ASSERT_TRUE(r.world.RunUntil([&] { return r.Open(&over); }, 3.0f));
    r.world.Tap(*over.btnRetry->node());
    ASSERT_TRUE(ToTheNextMatchOrTheLobby(r.world, second));
    ASSERT_NE(r.world.Match(), nullptr);
    EXPECT_EQ(r.world.manager->GetCurrentDifficultyData()->index, 2);
    EXPECT_EQ(r.world.manager->GetPlayCount(), 2);
}

TEST(ResultPanels, ABonusBoxOfferedOnTheWayStopsInTheLobby) {
    Race r;
    r.match->GameOver();
    UIPanelGameOver& over = *r.hud->panelGameOver;
    ASSERT_TRUE(r.world.RunUntil([&] { return r.Open(&over); }, 3.0f));
    r.world.Tap(*over.btnRetry->node());
    ASSERT_TRUE(
        r.world.RunUntil([&] { return r.world.manager->GetGameState() == State::Lobby; }, 10.0f));
    // The stage waits here while the lobby is passed: RETRY after stage 1 leaves a 1, and 0 means
    // nothing to restart.
    EXPECT_EQ(r.world.manager->GetStageToRestart(), 1);
    r.world.ui().OfferBonusReward(0.0f);  // as a draw under the chance would
    // An offer made while the restart waits wins over it: the cover lifts on the lobby, and the
    // pending stage is cleared, so no match starts under the offer.
    ASSERT_TRUE(ToTheNextMatchOrTheLobby(r.world, r.match));
    EXPECT_EQ(r.world.manager->GetGameState(), State::Lobby);
    EXPECT_TRUE(r.world.ui().IsBonusRewardOffered());
    EXPECT_EQ(r.world.manager->GetStageToRestart(), 0);
}

}  // namespace
