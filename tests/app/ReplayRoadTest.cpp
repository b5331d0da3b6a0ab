// Matches entered down the road (title, lobby, a match, the lobby again, another match) are
// recorded from the moment their course comes in, and replay in a world of their own to the
// same state: whatever the session did before a match does not reach it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RoadWorld.h"
#include "app/HeadlessMatch.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayRecorder.h"
#include "match/bot/PlayerBot.h"
#include "platform/core/Hash.h"
#include "platform/ui/Text.h"
#include "ui/UIGame.h"
#include "ui/UIPanelController.h"
#include "ui/UIPanelGameClear.h"
#include "ui/UIPanelGameOver.h"
#include "ui/UIPanelOption.h"
#include "ui/UIPanelStageInfo.h"

namespace {

using apptest::RoadWorld;
using State = GameManager::GameState;

/// A road world whose every frame the recorder sees.
struct RecordedRoad {
    explicit RecordedRoad(uint64_t seed)
        : world(std::nullopt, apptest::ShippedSettings(), seed),
          recorder(world.engine, *world.manager, 60.0f) {}

    void Step() {
        world.engine.Frame();
        recorder.EndFrame();
    }
    template <class F>
    bool StepUntil(F&& done, float limit) {
        const double end = world.engine.time() + limit;
        while (!done()) {
            if (world.engine.time() > end)
                return false;
            Step();
        }
        return true;
    }
    void Tap(const sf::Node& node) {
        const sf::ScreenRect r = sf::ui::FrameOf(node).rect;
        const glm::vec2 at(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        ++finger;
        world.input().Inject(sf::PointerEvent{sf::PointerPhase::Down, finger, at});
        world.input().Inject(sf::PointerEvent{sf::PointerPhase::Up, finger, at});
        Step();
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i)
            Step();
    }
    /// Plays the lobby's way into a match of `stage` (the stage panel opened and turned to it),
    /// the bot at its controls, to the match's result; the match.
    Ingame* PlayMatch(int stage, uint64_t botSeed) {
        UILobby& lobby = world.lobby();
        UIPanelStageInfo& stages = *lobby.panelController->panelStageInfo;
        // The play button opens the stage panel (and closes it when it is open already).
        if (stages.state != Brindle::UI::UIBase::State::Opened)
            Tap(*lobby.btnGameStart->node());
        Idle(20);
        for (int turns = 0; turns < 10 && stages.textStageIndex->text != std::to_string(stage);
             ++turns)
            Tap(*(std::stoi(stages.textStageIndex->text) < stage ? stages.btnRight : stages.btnLeft)
                     ->node());
        Tap(*stages.btnGameStart->node());
        if (!StepUntil([&] { return world.Match() != nullptr; }, 20.0f))
            return nullptr;
        Ingame* match = world.Match();
        sf::Scene& course = *match->node()->scene();
        world.engine.CreateNodeIn(course, "PlayerBot")
            ->AddComponent<PlayerBot>()
            ->Setup(match, botSeed);
        if (!StepUntil([&] { return recorder.done(); }, 200.0f))
            return nullptr;
        return match;
    }

    RoadWorld world;
    ReplayRecorder recorder;
    int finger = 0;
};

TEST(ReplayRoad, TheSecondMatchOfASessionReplaysAloneToItsRecordedState) {
    RecordedRoad road(5);
    GameManager& manager = *road.world.manager;
    road.Idle(3);
    road.Tap(*road.world.title().btnTouchToStart->node());
    ASSERT_TRUE(
        road.StepUntil([&] { return !road.world.title().node()->activeInHierarchy(); }, 2.0f));
    road.Idle(40);
    // A look at the options first: panels open and close, the lobby's objects come and go.
    road.Tap(*road.world.lobby().btnOption->node());
    road.Idle(25);
    road.Tap(*road.world.lobby().panelController->panelOption->btnPanelExit->node());
    road.Idle(17);

    Ingame* first = road.PlayMatch(1, 11);
    ASSERT_TRUE(first);
    const Replay firstRecording = road.recorder.Finish();
    EXPECT_EQ(firstRecording.stage, 1);
    manager.DestroyGame();
    ASSERT_TRUE(road.StepUntil(
        [&] { return manager.GetGameState() == State::Lobby && !road.world.Covered(); }, 20.0f));
    road.Idle(200);

    // The next stage, if the first was won; the first again otherwise.
    const int stage = manager.GetCurrentMaxDifficultyDataIndex() > 1 ? 2 : 1;
    ASSERT_TRUE(road.PlayMatch(stage, 12));
    const Replay recording = road.recorder.Finish();
    ASSERT_NE(recording.outcome, ReplayOutcome::Unfinished);
    EXPECT_EQ(recording.stage, stage);
    EXPECT_EQ(recording.seed, manager.GetMatchSeed());
    EXPECT_NE(recording.seed, firstRecording.seed);
    EXPECT_GT(recording.entryFrame, firstRecording.entryFrame + firstRecording.frames.size());
    EXPECT_FALSE(recording.track.empty());

    // Played alone in a world just made, as `--replay` plays it.
    auto replay = std::make_shared<Replay>();
    std::string error;
    ASSERT_EQ(DecodeReplay(EncodeReplay(recording), *replay, error), ReplayError::None) << error;
    HeadlessMatch again(HeadlessMatch::Settings::Replaying(replay));
    ASSERT_TRUE(again.Load(error)) << error;
    const MatchResult result = again.Run();
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.won, recording.outcome == ReplayOutcome::Won);
    EXPECT_EQ(result.frames, recording.frames.size());
    EXPECT_EQ(sf::HashText(result.stateHash), sf::HashText(recording.stateHash));
}

}  // namespace
