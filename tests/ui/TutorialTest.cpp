// A new profile's first match explains the controls: the card of the input in use while the
// runners drop in, then a prompt at each of its cues; it is seen once. Every match prompts a
// runner that stands still through a green light.
#include <gtest/gtest.h>

#include "app/RoadWorld.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"
#include "runners/Player.h"
#include "ui/UIGame.h"
#include "ui/UITutorial.h"
#include "ui/framework/UIButtonBase.h"

namespace {

using apptest::RoadWorld;
using GS = Ingame::GameState;

/// The tutorial that plays over the race of a match.
UITutorial& OverRace(Ingame& match) {
    return *match.GetUIGame()->node()->Find("Tutorial")->GetComponent<UITutorial>();
}

TEST(Tutorial, ANewProfilesFirstMatchExplainsTheControlsStepByStepAndOnlyOnce) {
    RoadWorld w;
    w.engine.Frame();
    ASSERT_TRUE(w.manager->IsTutorialDue());
    Ingame* match = w.EnterMatch(1);
    ASSERT_NE(match, nullptr);
    UITutorial& tutorial = OverRace(*match);
    ASSERT_TRUE(w.RunUntil([&] { return tutorial.IsCardOpen(); }, 5.0f));
    EXPECT_TRUE(tutorial.IsPlaying());
    EXPECT_FALSE(tutorial.ShowsKeys());  // nothing but touches so far
    EXPECT_TRUE(tutorial.touchControls->activeInHierarchy());

    // A key pressed while the card shows turns it to the keys.
    w.input().Inject(sf::KeyEvent{sf::Key::W, true});
    w.engine.Frame();
    w.input().Inject(sf::KeyEvent{sf::Key::W, false});
    w.engine.Frame();
    EXPECT_TRUE(tutorial.ShowsKeys());
    EXPECT_TRUE(tutorial.keyControls->activeInHierarchy());
    EXPECT_FALSE(tutorial.touchControls->activeInHierarchy());

    // The card goes at the start signal; the prompt to run comes, in the keys' words.
    ASSERT_TRUE(w.RunUntil([&] { return match->IsRaceStarted(); }, 30.0f));
    w.engine.Frame();
    EXPECT_FALSE(tutorial.IsCardOpen());
    EXPECT_EQ(tutorial.GetShownStep(), 0);
    EXPECT_EQ(tutorial.textPrompt->text, tutorial.steps[0].keys);
    EXPECT_TRUE(tutorial.steps[0].marker->activeInHierarchy());
    // Freezing is asked for at the red light, for as long as it lasts.
    // (The state turns a frame before the match tells of it.)
    ASSERT_TRUE(w.RunUntil([&] { return match->IsState(GS::StartRedLight); }, 30.0f));
    w.engine.Frame();
    EXPECT_EQ(tutorial.GetShownStep(), 1);
    ASSERT_TRUE(w.RunUntil([&] { return match->IsState(GS::StartGreenLight); }, 30.0f));
    w.engine.Frame();
    EXPECT_EQ(tutorial.GetShownStep(), 2);    // shove and skill, at the second song
    EXPECT_TRUE(w.manager->IsTutorialDue());  // stored once the match is over or left

    match->GetPlayer()->TransitionToState("goal");
    ASSERT_TRUE(w.RunUntil([&] { return !tutorial.IsPlaying(); }, 3.0f));
    EXPECT_FALSE(w.manager->IsTutorialDue());
    ASSERT_TRUE(w.ReturnToLobby());
    Ingame* second = w.EnterMatch(1);
    ASSERT_NE(second, nullptr);
    w.engine.RunFor(3.0f);
    EXPECT_FALSE(OverRace(*second).IsPlaying());
    EXPECT_FALSE(OverRace(*second).IsCardOpen());
}

TEST(Tutorial, SkipEndsItAtOnceAndForGood) {
    RoadWorld w;
    w.engine.Frame();
    Ingame* match = w.EnterMatch(1);
    ASSERT_NE(match, nullptr);
    UITutorial& tutorial = OverRace(*match);
    ASSERT_TRUE(w.RunUntil([&] { return tutorial.IsCardOpen(); }, 5.0f));
    w.Tap(*tutorial.btnSkip->node());
    EXPECT_FALSE(tutorial.IsCardOpen());
    EXPECT_FALSE(tutorial.IsPlaying());
    EXPECT_FALSE(w.manager->IsTutorialDue());
    ASSERT_TRUE(w.RunUntil([&] { return match->IsRaceStarted(); }, 30.0f));
    w.engine.Frame();
    EXPECT_EQ(tutorial.GetShownStep(), -1);
}

TEST(Tutorial, StandingStillThroughTheSongsBringsThePromptToRunBack) {
    RoadWorld w;
    w.manager->SetTutorialDone();
    w.engine.Frame();
    Ingame* match = w.EnterMatch(1);
    ASSERT_NE(match, nullptr);
    UITutorial& tutorial = OverRace(*match);
    ASSERT_TRUE(w.RunUntil([&] { return match->IsState(GS::StartGreenLight); }, 30.0f));
    EXPECT_EQ(tutorial.GetShownStep(), -1);
    // Songs and the red lights between them, standing still all along.
    ASSERT_TRUE(w.RunUntil([&] { return tutorial.GetShownStep() == 0; }, 20.0f));
    EXPECT_TRUE(match->IsState(GS::StartGreenLight));
    EXPECT_FALSE(tutorial.IsPlaying());
    // Running sends it away.
    w.input().SetVirtualAxis("Vertical", 1.0f);
    w.engine.RunFor(1.0f);
    EXPECT_EQ(tutorial.GetShownStep(), -1);
}

}  // namespace
