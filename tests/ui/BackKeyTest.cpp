// The back key (Escape, the phone's Back, the input's "Cancel") closes the panel opened last;
// with none open it pauses a match behind its options, or on the title and in the lobby asks
// before the game quits. It never quits by itself.
#include <gtest/gtest.h>

#include "app/RoadWorld.h"
#include "runners/Player.h"
#include "ui/UIBackKey.h"
#include "ui/UIBoxOpener.h"
#include "ui/UIGame.h"
#include "ui/UIPanelController.h"
#include "ui/UIPanelControls.h"
#include "ui/UIPanelGameClear.h"
#include "ui/UIPanelGameOption.h"
#include "ui/UIPanelOKBox.h"
#include "ui/UIPanelOption.h"
#include "ui/UITutorial.h"

namespace {

using apptest::RoadWorld;
using State = GameManager::GameState;

/// Shown on the screen; a panel also opened (the sliding ones wait active out of view).
bool Shown(const sf::Component* c) {
    const auto* panel = dynamic_cast<const Brindle::UI::UIBase*>(c);
    return c && c->node()->activeInHierarchy() &&
           (!panel || panel->state == Brindle::UI::UIBase::State::Opened);
}

/// The lobby, faded in and taking touches.
struct Lobby {
    Lobby() {
        world.engine.Frame();
        world.Tap(*world.title().btnTouchToStart->node());
        world.engine.RunFor(0.6f);
    }
    UIPanelOKBox& quitBox() { return *world.engine.FindComponent<UIBackKey>()->quitBox; }
    UIPanelOption& options() { return *world.lobby().panelController->panelOption; }

    RoadWorld world;
};

TEST(BackKey, InTheLobbyItClosesThePanelsOpenedLastFirstThenAsksBeforeQuitting) {
    Lobby l;
    l.world.Tap(*l.world.lobby().btnOption->node());
    l.world.Tap(*l.options().btnControls->node());
    l.world.Tap(*l.options().btnHowToPlay->node());  // under the control options: not heard
    ASSERT_TRUE(Shown(l.options().panelControls.get()));
    EXPECT_FALSE(l.options().tutorial->IsCardOpen());

    l.world.Back();
    EXPECT_FALSE(Shown(l.options().panelControls.get()));
    EXPECT_TRUE(Shown(&l.options()));
    l.world.Back();
    EXPECT_FALSE(Shown(&l.options()));
    EXPECT_FALSE(Shown(&l.quitBox()));

    // Nothing open: the question, never the quitting itself.
    l.world.Back();
    EXPECT_TRUE(Shown(&l.quitBox()));
    EXPECT_FALSE(l.world.engine.quitRequested());
    l.world.Back();  // NO
    EXPECT_FALSE(Shown(&l.quitBox()));
    EXPECT_FALSE(l.world.engine.quitRequested());
    l.world.Back();
    l.world.Tap(*l.quitBox().btnOK->node());
    EXPECT_TRUE(l.world.engine.quitRequested());
}

TEST(BackKey, UnderTheCoverItDoesNothing) {
    Lobby l;
    l.world.manager->StartGame();
    l.world.engine.Frame();
    ASSERT_TRUE(l.world.Covered());
    l.world.Back();
    EXPECT_FALSE(Shown(&l.quitBox()));
}

TEST(BackKey, InAMatchItPausesBehindTheOptionsAndTheResultsLeaveByIt) {
    RoadWorld w;
    w.engine.Frame();
    Ingame* match = w.EnterMatch(1);
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(w.RunUntil([&] { return match->IsRaceStarted(); }, 30.0f));
    UIGame& hud = *match->GetUIGame();
    UIPanelGameOption& options = *hud.panelOption;
    // The options' own button does not pause: the race goes on behind them.
    w.Tap(*hud.btnOption->node());
    ASSERT_TRUE(Shown(&options));
    EXPECT_FALSE(w.manager->IsPaused());
    EXPECT_TRUE(options.runningNote->activeInHierarchy());
    w.Back();
    EXPECT_FALSE(Shown(&options));

    w.Back();
    ASSERT_TRUE(w.manager->IsPaused());
    EXPECT_TRUE(Shown(&options));
    EXPECT_TRUE(options.pausedNote->activeInHierarchy());
    const double raceTime = match->GetRaceTime();
    const float clock = hud.GetElapsedTime();
    for (int frame = 0; frame < 60; ++frame)  // game time stands: frames, not seconds
        w.engine.Frame();
    EXPECT_EQ(match->GetRaceTime(), raceTime);
    EXPECT_EQ(hud.GetElapsedTime(), clock);
    // The way out asks; the back key answers NO and the pause holds.
    w.Tap(*options.btnGameExit->node());
    ASSERT_TRUE(Shown(options.panelGameExitOKBox.get()));
    w.Back();
    EXPECT_FALSE(Shown(options.panelGameExitOKBox.get()));
    EXPECT_TRUE(w.manager->IsPaused());
    w.Back();
    EXPECT_FALSE(w.manager->IsPaused());
    EXPECT_FALSE(Shown(&options));
    w.engine.RunFor(0.5f);
    EXPECT_GT(match->GetRaceTime(), raceTime);

    // On the result the back key presses EXIT; while the reward box runs it waits.
    match->GetPlayer()->TransitionToState("goal");
    UIPanelGameClear& clear = *hud.panelGameClear;
    ASSERT_TRUE(w.RunUntil([&] { return Shown(&clear); }, 3.0f));
    clear.boxOpener->Open([] {});
    w.Back();
    EXPECT_FALSE(w.Covered());
    clear.boxOpener->Close();
    w.Back();
    EXPECT_TRUE(w.Covered());
    EXPECT_TRUE(w.RunUntil([&] { return w.manager->GetGameState() == State::Lobby; }, 10.0f));
}

TEST(BackKey, LeavingAPausedMatchLetsTheTimeRunAgain) {
    RoadWorld w;
    w.manager->SetTutorialDone();  // else the back key closes its card first
    w.engine.Frame();
    Ingame* match = w.EnterMatch(1);
    ASSERT_NE(match, nullptr);
    w.Back();
    ASSERT_TRUE(w.manager->IsPaused());
    UIPanelGameOption& options = *match->GetUIGame()->panelOption;
    w.Tap(*options.btnGameExit->node());
    w.Tap(*options.panelGameExitOKBox->btnOK->node());
    EXPECT_FALSE(w.manager->IsPaused());
    EXPECT_EQ(w.engine.timeScale(), 1.0f);
    EXPECT_TRUE(w.RunUntil(
        [&] { return w.manager->GetGameState() == State::Lobby && !w.Covered(); }, 20.0f));
}

}  // namespace
