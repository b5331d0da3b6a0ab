/*
 * Plays whole matches on a headless world and checks the order and timing of state changes,
 * events, rewards and adverts. The fixture's tests begin with StartMatch, which loads the course,
 * hooks the event log and fills the pointers that the helpers use. A test then runs frames until a
 * state or event appears, forces an ending by killing the runner, sending it to its goal state or
 * calling GameOver, and runs on to see that nothing happens twice. Tests that go through several
 * cases build a fresh MatchWorld for each, so play count, gold and advert history do not carry
 * over.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AdsManager.h"
#include "match/ActorManager.h"
#include "match/BattleManager.h"
#include "match/Dragon.h"
#include "match/MatchWorld.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/ui/Text.h"
#include "presentation/CameraManager.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "ui/UIGame.h"

namespace {

using GS = Ingame::GameState;
using ET = EnemyManager::EnemyType;
using matchtest::MatchWorld;
using matchtest::Stage;

/// Records the match's events with the game time at which they came.
struct EventLog {
    struct Entry {
        std::string name;
        double time;
    };
    std::vector<Entry> entries;

    // The listeners keep a pointer to this log and a reference to the engine, so the log has to
    // stay at its address while events can still come. Events raised before this call are not
    // recorded.
    void Attach(Ingame& m, sf::Engine& e) {
        auto add = [this, &e](const char* name) {
            return [this, &e, name] { entries.push_back({name, e.time()}); };
        };
        m.onGameReady.AddListener(add("ready"));
        m.onGameStart.AddListener(add("start"));
        m.onStartGreenLight.AddListener(add("green"));
        m.onStartRedLight.AddListener(add("red"));
        m.onGameOver.AddListener(add("over"));
        m.onGameClear.AddListener(add("clear"));
    }
    // Adds one for each entry whose name matches; a name that never came gives 0.
    int Count(const std::string& name) const {
        int n = 0;
        for (const Entry& e : entries)
            n += e.name == name;
        return n;
    }
    // Gives the time of the first entry with the name, or -1 if there is none. Wait for the event
    // before subtracting times, or the -1 enters the difference as if it were a time.
    double TimeOf(const std::string& name) const {
        for (const Entry& e : entries)
            if (e.name == name)
                return e.time;
        return -1;
    }
};

/// A match on the first course, with the stage given.
class MatchTest : public ::testing::Test {
protected:
    // The order matters: the stage is put in before the course loads so that the match comes up
    // with it, and the log can be attached only once there is a match.
    void StartMatch(std::shared_ptr<GameDifficultyData> stage) {
        world.UseStages({stage}, stage->index);
        ingame = &world.LoadCourse();
        log.Attach(*ingame, world.engine);
        player = ingame->GetPlayer();
    }
    bool RunUntil(auto done, float limit) { return world.RunUntil(done, limit); }
    // Looks at the state between frames and returns false when the limit passes, so callers wrap
    // it in ASSERT_TRUE to stop before checking a match that never got there.
    bool RunUntilState(GS state, float limit = 30.0f) {
        return RunUntil([&] { return ingame->IsState(state); }, limit);
    }
    /// Puts the player's body past the start line, in the dragon's sight, and keeps it
    /// running (a player who holds the controls is not frozen).
    void StepOverStartLine() {
        player->GetModel()->node()->SetPosition({0, 0, 5});
        world.Steer(0.0f, 1.0f);
    }
    // Counts history entries that match in both identifier and type, so other adverts do not
    // disturb the result.
    int AdRequests() const {
        int n = 0;
        for (const auto& r : world.gameManager->GetAdsManager().GetShowHistory())
            n += r.adsID == "Game_ADS_Cycle" && r.adsType == AdsManager::AdsType::Interstitial;
        return n;
    }
    int Voice(const std::string& name) {
        return world.gameManager->GetAudioManager().CountPlayed(name);
    }

    // Owns the engine and the loaded course; the two pointers below lead into it and stay null
    // until StartMatch has run.
    MatchWorld world;
    Ingame* ingame = nullptr;
    Player* player = nullptr;
    EventLog log;
};

TEST_F(MatchTest, StageWithoutAiRunnersRunsTheWholeCycleUntilTheClockEndsIt) {
    // With no enemies given, the player is the only actor to spawn, hence the counts of 1 below.
    StartMatch(Stage(1, 40.0f, 100));
    EXPECT_TRUE(ingame->IsState(GS::GameReady));
    EXPECT_EQ(ingame->GetActorSpawnCount(), 1);

    ASSERT_TRUE(RunUntilState(GS::GameStart, 5.0f));
    EXPECT_EQ(ingame->GetSurvivorCount(), 1);
    EXPECT_EQ(ingame->GetActorSpawnCount(), 0);
    EXPECT_EQ(CameraManager::Instance()->GetMode(), CameraController::CameraMode::GamePlayer);
    EXPECT_EQ(CameraManager::Instance()
                  ->GetController()
                  ->Get(CameraController::CameraMode::GamePlayer)
                  .virtualCamera->follow.get(),
              player->GetModel()->node());
    EXPECT_TRUE(player->IsInState("emerge"));

    // From GameStart the countdown takes 5.5 s and the stage 40 s, about 45.5 s in all, so 60 s
    // leaves room.
    ASSERT_TRUE(RunUntilState(GS::GameOver, 60.0f));
    // The state changes first and the event follows 1.5 s later, so reaching GameOver is not
    // enough to find "over" in the log.
    ASSERT_TRUE(RunUntil([&] { return log.Count("over") > 0; }, 2.0f));
    // Extra time in which a second "over" or a late "clear" would show up in the counts.
    world.engine.RunFor(3.0f);

    // ready 1.5 s + one placement frame + 1 s + a frame, then 0.5 s + 5 s of countdown.
    EXPECT_NEAR(log.TimeOf("start") - log.TimeOf("ready"), 1.5 + 1.0 + 0.5 + 5.0, 0.1);
    EXPECT_GE(log.Count("green"), 3);
    EXPECT_GE(log.Count("red"), 3);
    EXPECT_EQ(log.Count("over"), 1);
    EXPECT_EQ(log.Count("clear"), 0);
    // Green and red alternate, starting with green.
    std::string last = "start";
    // Other events leave the last light untouched, so "over" between two lights would not hide a
    // repeated colour. Two greens in a row fail because the last one is then "green", neither
    // "start" nor "red".
    for (const auto& e : log.entries) {
        if (e.name == "green") {
            EXPECT_TRUE(last == "start" || last == "red");
        }
        if (e.name == "red") {
            EXPECT_EQ(last, "green");
        }
        if (e.name == "green" || e.name == "red")
            last = e.name;
    }
    EXPECT_EQ(ingame->GetUIGame()->textGameTime->text, "00:00");
    // A lost match counts as played but pays nothing, although the stage offers 100.
    EXPECT_EQ(world.gameManager->GetPlayCount(), 1);
    EXPECT_EQ(world.gameManager->GetGold(), 0);
    EXPECT_EQ(Voice("sfx_ui_voice_ready"), 1);
    EXPECT_EQ(Voice("sfx_ui_voice_go"), 1);
    EXPECT_EQ(Voice("sfx_ui_voice_game_over"), 1);
    EXPECT_EQ(AdRequests(), 0);
}

TEST_F(MatchTest, RaceStartOpensTheStartWall) {
    StartMatch(Stage(1, 90.0f, 100));
    sf::Node* wall = world.engine.FindNode("StartWall");
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(RunUntilState(GS::GameStart, 5.0f));
    EXPECT_TRUE(wall->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return log.Count("start") == 1; }, 7.0f));
    // The state is set inside the countdown; the loop picks it up a frame later.
    EXPECT_TRUE(ingame->IsState(GS::StartGreenLight));
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_EQ(log.Count("green"), 0);
    // Gives the loop the frame it needs to notice the new state and raise the green event.
    world.engine.RunFrames(2);
    EXPECT_EQ(log.Count("green"), 1);
}

TEST_F(MatchTest, KilledDuringRedPhaseEndsLostWithoutAnotherSong) {
    StartMatch(Stage(1, 90.0f, 100));
    ASSERT_TRUE(RunUntil([&] { return log.Count("red") == 1; }, 20.0f));
    StepOverStartLine();  // the player keeps moving: the dragon will see it
    ASSERT_TRUE(RunUntilState(GS::GameOver, 5.0f));
    // Taken on the frame at which the loss was noticed, as the base for the 1.5 s delay checked
    // below.
    const double lostAt = world.engine.time();
    EXPECT_TRUE(player->IsInState("death"));
    EXPECT_EQ(world.gameManager->GetPlayCount(), 1);
    // After a loss the dragon is given one frame to come to rest; after a win the tests expect it
    // idle without any frame between.
    world.engine.Frame();
    EXPECT_TRUE(ingame->dragon.get()->IsInState("idle"));
    EXPECT_FALSE(ingame->dragon.get()->IsFiring());

    ASSERT_TRUE(RunUntil([&] { return log.Count("over") == 1; }, 3.0f));
    EXPECT_NEAR(log.TimeOf("over") - lostAt, 1.5, 0.02);
    // Long enough for another song to begin if the loop were still alive; the green count must
    // stay at 1.
    world.engine.RunFor(10.0f);
    EXPECT_EQ(log.Count("green"), 1);
    EXPECT_TRUE(ingame->IsState(GS::GameOver));
    EXPECT_EQ(ingame->GetSurvivorCount(), 0);
    EXPECT_EQ(world.gameManager->GetPlayCount(), 1);
}

TEST_F(MatchTest, GoalDuringSongWinsPaysAtOnceAndStopsTheSong) {
    StartMatch(Stage(1, 90.0f, 250));
    ASSERT_TRUE(RunUntil([&] { return log.Count("green") == 1; }, 20.0f));
    world.engine.RunFor(1.0f);
    // The elapsed time moves while the song routine runs, so a value that stands still after the
    // win shows that the routine has stopped.
    const float gaugeTime = ingame->GetBattleManager()->GetElapsedTime();
    EXPECT_GT(gaugeTime, 0.0f);

    // Forces the win without running the course. State, gold and play count are checked before the
    // next frame, so they must change inside this call.
    player->TransitionToState("goal");
    EXPECT_TRUE(ingame->IsState(GS::GameClear));
    EXPECT_EQ(world.gameManager->GetGold(), 250);
    EXPECT_EQ(world.gameManager->GetPlayCount(), 1);
    const double wonAt = world.engine.time();
    world.engine.RunFor(0.5f);
    EXPECT_FLOAT_EQ(ingame->GetBattleManager()->GetElapsedTime(), gaugeTime);  // song routine gone

    // Half a second of the 1.5 s delay has already passed, so about 1 s remains.
    ASSERT_TRUE(RunUntil([&] { return log.Count("clear") == 1; }, 2.0f));
    EXPECT_NEAR(log.TimeOf("clear") - wonAt, 1.5, 0.02);
    world.engine.RunFor(10.0f);
    EXPECT_EQ(log.Count("red"), 0);
    EXPECT_EQ(log.Count("over"), 0);
    // Still 250 and not 500: the result event must not pay the reward again.
    EXPECT_EQ(world.gameManager->GetGold(), 250);
    EXPECT_EQ(Voice("sfx_ui_voice_win"), 1);
}

TEST_F(MatchTest, GoalDuringTheDragonsBurstSendsItToRestAtOnce) {
    StartMatch(Stage(1, 90.0f, 100));
    ASSERT_TRUE(RunUntil([&] { return log.Count("red") == 1; }, 20.0f));
    StepOverStartLine();
    Dragon* dragon = ingame->dragon.get();
    // Waits for the burst itself, so that the goal comes while the dragon is attacking the player.
    ASSERT_TRUE(RunUntil([&] { return dragon->IsInState("fire"); }, 3.0f));

    player->TransitionToState("goal");
    EXPECT_TRUE(ingame->IsState(GS::GameClear));
    EXPECT_TRUE(dragon->IsInState("idle"));
    world.engine.RunFor(3.0f);
    EXPECT_TRUE(player->IsInState("goal"));  // never shot
    EXPECT_EQ(log.Count("clear"), 1);
    EXPECT_EQ(log.Count("green"), 1);
    EXPECT_FALSE(dragon->IsFiring());
}

TEST_F(MatchTest, SecondEndingIsIgnored) {
    // Plain function pointers suffice because the lambdas below capture nothing.
    struct Case {
        const char* name;
        void (*first)(Ingame&, Player&);
        void (*second)(Ingame&, Player&);
        GS result;
    };
    auto die = [](Ingame&, Player& p) { p.Die(); };
    auto goal = [](Ingame&, Player& p) { p.TransitionToState("goal"); };
    auto clock = [](Ingame& m, Player&) { m.GameOver(); };
    const Case cases[] = {
        {"death then clock", die, clock, GS::GameOver},
        {"clock then death", clock, die, GS::GameOver},
        {"goal then late fireball", goal, die, GS::GameClear},
        {"goal then clock", goal, clock, GS::GameClear},
        {"death then goal", die, goal, GS::GameOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchWorld w;
        w.UseStages({Stage(1, 90.0f, 100)}, 1);
        Ingame& m = w.LoadCourse();
        EventLog events;
        events.Attach(m, w.engine);
        Player& p = *m.GetPlayer();
        ASSERT_TRUE(w.RunUntil([&] { return events.Count("green") == 1; }, 20.0f));
        c.first(m, p);
        // Half a second is less than the 1.5 s before the result event, so the second ending
        // arrives while the first is still waiting to be announced.
        w.engine.RunFor(0.5f);
        c.second(m, p);
        EXPECT_EQ(m.GetState(), c.result);
        w.engine.RunFor(3.0f);
        EXPECT_EQ(m.GetState(), c.result);
        // The sum rules out a doubled event as well as one of each kind; the next line then checks
        // that the one event is the right one.
        EXPECT_EQ(events.Count("over") + events.Count("clear"), 1);
        EXPECT_EQ(events.Count(c.result == GS::GameOver ? "over" : "clear"), 1);
        EXPECT_EQ(w.gameManager->GetPlayCount(), 1);
        // Gold follows the first ending: "death then goal" leaves 0, "goal then late fireball"
        // keeps the 100.
        EXPECT_EQ(w.gameManager->GetGold(), c.result == GS::GameClear ? 100 : 0);
    }
}

TEST_F(MatchTest, ClockRunningOutRightAfterTheDeathEndsTheMatchOnce) {
    // The race starts about 8 s after the match; the stage time ends 1 s after the death.
    StartMatch(Stage(1, 4.0f, 100));
    ASSERT_TRUE(RunUntil([&] { return log.Count("start") == 1; }, 12.0f));
    // Of the 4 s, 3 are used here. The clock then runs out 1 s after the death, before the result
    // is due at 1.5 s, so both endings overlap.
    world.engine.RunFor(3.0f);
    player->Die();
    world.engine.RunFor(3.0f);
    EXPECT_EQ(ingame->GetUIGame()->textGameTime->text, "00:00");
    EXPECT_EQ(log.Count("over"), 1);
    EXPECT_EQ(world.gameManager->GetPlayCount(), 1);
    EXPECT_EQ(Voice("sfx_ui_voice_game_over"), 1);
}

TEST_F(MatchTest, ClockRunningOutOnTheStartFrameEndsTheMatch) {
    // Less stage time than a frame: the clock that the race start sets going runs out at once.
    StartMatch(Stage(1, 0.005f, 100));
    ASSERT_TRUE(RunUntil([&] { return log.Count("start") == 1; }, 12.0f));
    // Start and loss fall within the same frame, so the loop never gets to see the green state and
    // no song begins.
    EXPECT_TRUE(ingame->IsState(GS::GameOver));
    ASSERT_TRUE(RunUntil([&] { return log.Count("over") == 1; }, 2.0f));
    world.engine.RunFor(5.0f);
    EXPECT_TRUE(ingame->IsState(GS::GameOver));
    EXPECT_EQ(log.Count("green"), 0);
    EXPECT_EQ(log.Count("over"), 1);
    EXPECT_EQ(world.gameManager->GetPlayCount(), 1);
    EXPECT_EQ(ingame->GetUIGame()->textGameTime->text, "00:00");
}

TEST(MatchSong, EveryShippedCoursePlaysItsSongOnTheMusicChannel) {
    // A set, because several stages may share a scene and each course needs loading once.
    std::set<std::string> courses;
    {
        MatchWorld probe;
        // Stage indices start at 1 and include the count itself; an index without a record is
        // skipped.
        for (int i = 1; i <= probe.gameManager->GetGameDifficultyDataCount(); ++i)
            if (const GameDifficultyData* stage = probe.gameManager->GetGameDifficultyData(i))
                courses.insert(stage->sceneName);
    }
    // Without this, an empty set would let the loop below pass without testing anything.
    ASSERT_FALSE(courses.empty());
    for (const std::string& course : courses) {
        SCOPED_TRACE(course);
        MatchWorld w;
        sf::AudioSource* song = w.LoadCourse(course).dangerSong.get();
        ASSERT_NE(song, nullptr);
        song->Play();
        const sf::AudioMixerGroup* group = song->outputAudioMixerGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->name(), "BGM");
        // The music slider reaches it, the effect slider does not.
        w.gameManager->SetVolume("EffectVolume", 0.0f);
        // Checked while the music volume is still untouched; once that is 0, the gain could no
        // longer show whether the effect volume had reached it.
        EXPECT_FLOAT_EQ(group->LinearGain(), 1.0f);
        w.gameManager->SetVolume("BGMVolume", 0.0f);
        EXPECT_FLOAT_EQ(group->LinearGain(), 0.0f);
    }
}

TEST(MatchAdvertising, InterstitialComesOnEveryThirdFinishedMatchJustBeforeTheResult) {
    struct Case {
        int earlierMatches;
        bool win;
        bool advertised;
    };
    // The match played here counts too: 2 earlier ones make it the third, 5 the sixth and 8 the
    // ninth, while 0, 1 and 3 make it the first, second and fourth. Winning or losing makes no
    // difference.
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {2, true, true},
                          {3, false, false}, {5, true, true},  {8, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earlierMatches);
        MatchWorld w;
        for (int i = 0; i < c.earlierMatches; ++i)
            w.gameManager->AddPlayCount();
        w.UseStages({Stage(1, 90.0f, 100)}, 1);
        Ingame& m = w.LoadCourse();
        // A reference to the live history, so the listeners and checks below see requests added
        // later.
        const auto& ads = w.gameManager->GetAdsManager().GetShowHistory();
        // A value no case can reach, standing for "no result event yet"; the listeners overwrite
        // it with the number of adverts requested by then.
        size_t adsAtResult = 99;
        m.onGameOver.AddListener([&] { adsAtResult = ads.size(); });
        m.onGameClear.AddListener([&] { adsAtResult = ads.size(); });
        ASSERT_TRUE(w.RunUntil([&] { return m.IsState(GS::StartGreenLight); }, 12.0f));
        if (c.win)
            m.GetPlayer()->TransitionToState("goal");
        else
            m.GetPlayer()->Die();
        w.engine.RunFor(1.4f);
        EXPECT_TRUE(ads.empty());  // not before the 1.5 s
        // Brings the total to 1.6 s, just past the delay, so the advert and the result both fall
        // between the two checks.
        w.engine.RunFor(0.2f);
        ASSERT_NE(adsAtResult, 99u);
        EXPECT_EQ(adsAtResult, c.advertised ? 1u : 0u);
        // Stops the case on a wrong size, which also keeps the index below within bounds.
        ASSERT_EQ(ads.size(), c.advertised ? 1u : 0u);
        if (c.advertised) {
            EXPECT_EQ(ads[0].adsType, AdsManager::AdsType::Interstitial);
            EXPECT_EQ(ads[0].adsID, "Game_ADS_Cycle");
        }
    }
}

TEST_F(MatchTest, AiRunnersJoinTheFieldAndTheirDeathsNeverEndTheMatch) {
    // Four and two runners plus the player make the 7 expected below.
    StartMatch(Stage(1, 90.0f, 100, {{ET::Common1, 4}, {ET::Common2, 2}}));
    int spawnCountAtReady = -1;
    // The spawn count has to be caught at the event itself, since it no longer holds this number
    // once the match reaches GameStart.
    ingame->onGameReady.AddListener([&] { spawnCountAtReady = ingame->GetActorSpawnCount(); });
    std::vector<int> survivors;
    ingame->onChangedActors.AddListener([&](int n) { survivors.push_back(n); });
    ASSERT_TRUE(RunUntilState(GS::GameStart, 8.0f));
    EXPECT_EQ(spawnCountAtReady, 7);
    EXPECT_EQ(ingame->GetSurvivorCount(), 7);
    EXPECT_EQ(ingame->GetUIGame()->textSurvivor->text, "7");

    const auto& runners = ingame->GetActorManager()->GetActors();
    Actor* ai = nullptr;
    // There is no break, so this ends with the last runner that is not the player; which one it is
    // does not matter.
    for (Actor* a : runners)
        if (a != player)
            ai = a;
    ASSERT_NE(ai, nullptr);
    ai->Die();
    // The list holds 6 alone, so the listener must have stayed silent during the spawning and been
    // called once for the death.
    EXPECT_EQ(survivors, std::vector<int>{6});
    EXPECT_EQ(ingame->GetUIGame()->textSurvivor->text, "6");
    // Even a goal reached by an AI runner, here one already dead, must not win the match.
    ai->TransitionToState("goal");
    world.engine.RunFor(2.0f);
    // Either state will do, since the point is that the match goes on, not how far it has come.
    EXPECT_TRUE(ingame->IsState(GS::GameStart) || ingame->IsState(GS::StartGreenLight));
    EXPECT_EQ(log.Count("over") + log.Count("clear"), 0);
}

}  // namespace
