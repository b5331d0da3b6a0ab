/*
 * Drives BattleManager's three routines, the waiting countdown, the danger song and the dragon's
 * turn, by starting them on a Host component and stepping the engine. TurnTimerRig supplies the
 * audio source, dragon and label they act on, with an empty roster so that the dragon finds nobody
 * to shoot. The round number links the routines: StartSong raises it, and the song speeds and the
 * grace time before the dragon fires follow from it. A later round is therefore reached by playing
 * the songs before it.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AudioManager.h"
#include "match/ActorManager.h"
#include "match/BattleManager.h"
#include "match/Dragon.h"
#include "match/EnemyManager.h"
#include "match/MatchWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "ui/UIGame.h"

namespace {

/// Runs routines for the tests.
class Host : public sf::Component {
public:
    SF_COMPONENT(Host)
};

/// The turn timer with its real collaborators and no match around it.
class TurnTimerRig {
public:
    TurnTimerRig() {
        sf::Engine& e = world.engine;
        host = e.CreateNode("Host")->AddComponent<Host>();
        song = e.CreateNode("DangerSong")->AddComponent<sf::AudioSource>();
        dragon = e.CreateNode("Dragon")->AddComponent<Dragon>();
        ui = e.CreateNode("HUD")->AddComponent<UIGame>();
        ui->textGameTime = e.CreateNode("GameTime", ui->node())->AddComponent<sf::ui::Text>();
        ui->textGameTime->text = "Ready";
        // The null course pieces are enough because no runner is registered or spawned through
        // this roster.
        actors = std::make_unique<ActorManager>(nullptr, nullptr, nullptr, nullptr, "Main");
        enemies = std::make_unique<EnemyManager>(actors.get(), "Main");
        battle = std::make_unique<BattleManager>(actors.get(), enemies.get(), song, dragon);
        // Routines started between frames see the last frame's time, as inside a match.
        e.Frame();
    }

    sf::RoutineHandle Start(sf::Routine routine) { return host->StartRoutine(std::move(routine)); }
    bool Running(sf::RoutineHandle h) const { return host->IsRoutineRunning(h); }
    /// Runs one song to its end; returns its length in seconds of game time.
    double PlaySong() {
        const double start = world.engine.time();
        const sf::RoutineHandle h = Start(battle->StartSong());
        while (Running(h))
            world.engine.Frame();
        return world.engine.time() - start;
    }
    AudioManager& audio() { return world.gameManager->GetAudioManager(); }

    // Declared first and so destroyed last: the managers below were given nodes that live in this
    // world, and battle goes before the two managers it points to.
    matchtest::MatchWorld world;
    Host* host = nullptr;
    sf::AudioSource* song = nullptr;
    Dragon* dragon = nullptr;
    UIGame* ui = nullptr;
    std::unique_ptr<ActorManager> actors;
    std::unique_ptr<EnemyManager> enemies;
    std::unique_ptr<BattleManager> battle;
};

TEST(WaitingRoom, CountsFiveDownToGoAndSpeaksThreeTwoOneOnce) {
    TurnTimerRig rig;
    int finished = 0;
    const double start = rig.world.engine.time();
    double finishedAt = 0;
    const sf::RoutineHandle h = rig.Start(rig.battle->WaitingRoom(rig.ui, 5.0f, [&] {
        ++finished;
        finishedAt = rig.world.engine.time();
    }));
    std::vector<std::string> shown;
    while (rig.Running(h)) {
        rig.world.engine.Frame();
        const std::string& text = rig.ui->textGameTime->text;
        // Records a label when it changes, which reduces some 300 frames to six texts; "Ready" is
        // what the rig set beforehand.
        if (text != "Ready" && (shown.empty() || shown.back() != text))
            shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "GO!"}));
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(finishedAt - start, 5.5, 0.05);

    std::vector<std::string> voices;
    for (const auto& s : rig.audio().GetHistory()) {
        EXPECT_EQ(s.type, AudioManager::SoundType::Effect);
        EXPECT_EQ(s.maxSimultaneousCount, 1);
        voices.emplace_back(s.name);
    }
    EXPECT_EQ(voices,
              (std::vector<std::string>{"sfx_ui_voice_count_down_3", "sfx_ui_voice_count_down_2",
                                        "sfx_ui_voice_count_down_1"}));
    // 3, 2 and 1 in red; the race start turns the label white again.
    EXPECT_EQ(rig.ui->textGameTime->color, glm::vec4(1, 0, 0, 1));
}

TEST(WaitingRoom, WaitShorterThanTheFirstFrameGoesAtOnceWithoutVoice) {
    TurnTimerRig rig;
    int finished = 0;
    // 0.01 s is less than one frame of about 0.0167 s, so the first frame already ends the wait.
    const sf::RoutineHandle h =
        rig.Start(rig.battle->WaitingRoom(rig.ui, 0.01f, [&] { ++finished; }));
    while (rig.Running(h))
        rig.world.engine.Frame();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(rig.ui->textGameTime->text, "GO!");
    EXPECT_TRUE(rig.audio().GetHistory().empty());
}

TEST(StartSong, FirstRoundStartsAt1Point1AndSwitchesBetween1And2) {
    TurnTimerRig rig;
    std::vector<float> gauge;
    rig.battle->onChangedDangerGauge.AddListener([&](float v) { gauge.push_back(v); });
    const sf::RoutineHandle h = rig.Start(rig.battle->StartSong());
    // No frame has run yet: starting the routine carries it to its first wait, so round, pitch and
    // playback are already set.
    EXPECT_EQ(rig.battle->GetRound(), 1);
    EXPECT_FLOAT_EQ(rig.song->pitch, 1.1f);
    EXPECT_TRUE(rig.song->isPlaying());
    const double start = rig.world.engine.time();
    while (rig.Running(h))
        rig.world.engine.Frame();
    const double length = rig.world.engine.time() - start;

    const float switched = rig.battle->GetRandomSongTimeMult();
    EXPECT_GE(switched, 1.0f);
    EXPECT_LE(switched, 2.0f);
    EXPECT_FLOAT_EQ(rig.song->pitch, switched);
    EXPECT_FLOAT_EQ(rig.battle->GetTimeMult(), switched);
    // Of the 5 s of song time, 3.5 pass at 1.1 and the last 1.5 at the drawn speed. A speed of 1.5
    // gives about 3.18 + 1 = 4.18 s; speeds 2 and 1 give about 3.93 and 4.68, inside the bounds
    // below.
    EXPECT_NEAR(length, 3.5 / 1.1 + 1.5 / switched, 0.05);
    EXPECT_GE(length, 3.85);
    EXPECT_LE(length, 4.75);
    EXPECT_TRUE(rig.song->isPlaying());  // the song is not stopped at the end

    // From just above 0 to the first value above 1, rising every frame.
    ASSERT_GE(gauge.size(), 2u);
    EXPECT_GT(gauge.front(), 0.0f);
    // The gauge is song time divided by 5, so one frame at 1.1 gives about 0.0037.
    EXPECT_LT(gauge.front(), 0.01f);
    EXPECT_GT(gauge.back(), 1.0f);
    EXPECT_LE(gauge[gauge.size() - 2], 1.0f);
    EXPECT_TRUE(std::is_sorted(gauge.begin(), gauge.end()));
}

TEST(StartSong, SpeedChangesInTheFirstFrameThatSeesThreshold) {
    TurnTimerRig rig;
    std::vector<float> gauge;
    rig.battle->onChangedDangerGauge.AddListener([&](float v) { gauge.push_back(v); });
    rig.PlaySong();
    const float dt = 1.0f / 60.0f;
    const float switched = rig.battle->GetRandomSongTimeMult();
    float previous = 0.0f;
    for (float v : gauge) {
        // Turns a step of the gauge back into song seconds per second: 0.003667 * 5 / 0.016667 is
        // 1.1.
        const float speed = (v - previous) * 5.0f / dt;
        // The frame whose loop test sees 3.5 s of song time already advances at the new speed.
        EXPECT_NEAR(speed, previous * 5.0f >= 3.5f ? switched : 1.1f, 1e-3f) << previous * 5.0f;
        previous = v;
    }
}

TEST(StartSong, FrameJumpingPastTheEndSkipsTheSpeedChange) {
    TurnTimerRig rig;
    sf::Engine& e = rig.world.engine;
    const sf::RoutineHandle h = rig.Start(rig.battle->StartSong());
    // Stops just short of the 3.5 s threshold; a frame here adds about 0.018 s of song time.
    while (rig.battle->GetElapsedTime() < 3.3f)
        e.Frame();
    // One frame that carries song time from below 3.5 to beyond 5.
    e.SetTimeScale(100.0f);
    e.Frame();
    e.SetTimeScale(1.0f);
    EXPECT_GT(rig.battle->GetElapsedTime(), 5.0f);
    // The end is noticed by the loop test of the following frame. It sees a time past 5, so the
    // speed change due between 3.5 and 5 never happens.
    e.Frame();
    EXPECT_FALSE(rig.Running(h));
    EXPECT_FLOAT_EQ(rig.battle->GetTimeMult(), 1.1f);
    EXPECT_FLOAT_EQ(rig.song->pitch, 1.1f);
}

TEST(StartSong, FromRoundTenSongsStartAtTwoAndSwitchNearTwo) {
    TurnTimerRig rig;
    for (int i = 0; i < 9; ++i)
        rig.PlaySong();
    for (int round = 10; round <= 13; ++round) {
        const sf::RoutineHandle h = rig.Start(rig.battle->StartSong());
        EXPECT_EQ(rig.battle->GetRound(), round);
        EXPECT_FLOAT_EQ(rig.song->pitch, 2.0f);
        const double start = rig.world.engine.time();
        while (rig.Running(h))
            rig.world.engine.Frame();
        const float switched = rig.battle->GetRandomSongTimeMult();
        EXPECT_GE(switched, 1.9f);
        EXPECT_LE(switched, 2.0f);
        // 3.5 / 2 + 1.5 / 2 is 2.5 s; a switch to 1.9 adds about 0.04 s.
        EXPECT_NEAR(rig.world.engine.time() - start, 2.5, 0.07);
    }
}

TEST(StartTurn, GraceTimeShrinksPerRoundAndEndsAtTheNextFrameFromSong44) {
    TurnTimerRig rig;
    struct Case {
        int round;
        float grace;
    };
    // Grace starts at 1.075 s and shrinks by 0.025 s a round: round 10 has 1.075 - 9 * 0.025 =
    // 0.85 s. Rounds must ascend, because one rig serves all cases and its round does not go back.
    const Case cases[] = {{1, 1.075f}, {10, 0.85f}, {44, 0.0f}, {45, -0.025f}};
    sf::Engine& e = rig.world.engine;
    for (const Case& c : cases) {
        while (rig.battle->GetRound() < c.round)
            rig.PlaySong();
        EXPECT_NEAR(rig.battle->GetKillTimeBuffer(), c.grace, 1e-5f) << c.round;

        const uint64_t startFrame = e.frameCount();
        const sf::RoutineHandle h = rig.Start(rig.battle->StartTurn());
        EXPECT_FALSE(rig.dragon->IsFiring());
        while (!rig.dragon->IsFiring())
            e.Frame();
        const uint64_t frames = e.frameCount() - startFrame;
        // Whole frames needed to cover the grace: 1.075 s is 64.5 frames, hence 65. Taking off
        // 0.001 keeps float noise from turning an exact 51 into 52, and at least one frame passes
        // even for a negative grace.
        const int64_t expected =
            std::max<int64_t>(1, static_cast<int64_t>(std::ceil(c.grace * 60.0f - 1e-3f)));
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(expected), 1.0) << c.round;
        if (c.grace <= 0.0f) {
            EXPECT_EQ(frames, 1u) << c.round;
        }
        EXPECT_TRUE(rig.dragon->IsInState("check"));

        // Nobody to shoot: one check period of 2 to 3.5 s, then the turn ends.
        const double checkStart = e.time();
        while (rig.Running(h))
            e.Frame();
        EXPECT_GE(e.time() - checkStart, 2.0);
        EXPECT_LE(e.time() - checkStart, 3.6);
        EXPECT_TRUE(rig.dragon->IsInState("idle"));
    }
}

TEST(BattleManager, StopSendsTheDragonToRestAndLeavesTheSongPlaying) {
    TurnTimerRig rig;
    sf::Engine& e = rig.world.engine;
    rig.PlaySong();
    const sf::RoutineHandle turn = rig.Start(rig.battle->StartTurn());
    while (!rig.dragon->IsFiring())
        e.Frame();
    // Ends the turn's routine but not the dragon, which runs its own states; Stop is what sends it
    // to idle.
    rig.host->StopAllRoutines();
    EXPECT_FALSE(rig.Running(turn));
    rig.battle->Stop();
    EXPECT_TRUE(rig.dragon->IsInState("idle"));
    // IsFiring clears a frame after the dragon enters idle.
    e.Frame();
    EXPECT_FALSE(rig.dragon->IsFiring());
    EXPECT_TRUE(rig.song->isPlaying());
    EXPECT_EQ(rig.battle->GetRound(), 1);
}

}  // namespace
