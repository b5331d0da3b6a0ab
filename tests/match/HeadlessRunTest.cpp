/*
 * Checks the option parser on argument lists and the game logic on real matches played without a
 * window. The match tests build a HeadlessMatch from a stage and a seed, Load it, then either let
 * Run play it to the end or step its engine one frame at a time and read the live objects in
 * between. Load has to succeed before a match is played, so its error text is checked first. The
 * matches are tied to a seed, which is what lets two plays be compared and a failing one be
 * repeated.
 */
#include <atomic>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/Commands.h"
#include "app/GameManager.h"
#include "app/HeadlessMatch.h"
#include "app/MatchSimulation.h"
#include "app/RunOptions.h"
#include "match/ActorManager.h"
#include "match/Dragon.h"
#include "match/EnemyManager.h"
#include "match/Ingame.h"
#include "match/bot/PlayerBot.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "runners/Enemy.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "ui/UIGame.h"

namespace {

using Mode = RunOptions::Mode;

// The parser needs a string for its message, so a local one is passed and copied out only when the
// caller asks. The copy is made on success too, so a string reused between calls never keeps the
// message of an earlier one.
std::optional<RunOptions> Parse(std::vector<std::string_view> args, std::string* error = nullptr) {
    std::string e;
    auto options = ParseRunOptions(args, e);
    if (error)
        *error = e;
    return options;
}

TEST(HeadlessRunOptions, ReadsTheModesAndTheirNumbers) {
    auto headless = Parse({"--headless", "--stage", "3", "--seed", "42"});
    ASSERT_TRUE(headless);
    EXPECT_EQ(headless->mode, Mode::Headless);
    EXPECT_EQ(headless->stage, 3);
    EXPECT_EQ(headless->seed, 42u);

    // Mixes the two ways of giving a value, "--stage=2" and "--matches 50", in one list. No seed
    // is given, so the seed of 1 checked below is the default.
    auto simulate = Parse(
        {"--simulate", "--stage=2", "--matches", "50", "--threads=4", "--data", "/tmp/content"});
    ASSERT_TRUE(simulate);
    EXPECT_EQ(simulate->mode, Mode::Simulate);
    EXPECT_EQ(simulate->stage, 2);
    EXPECT_EQ(simulate->matches, 50);
    EXPECT_EQ(simulate->threads, 4);
    EXPECT_EQ(simulate->seed, 1u);
    EXPECT_EQ(simulate->dataFolder, "/tmp/content");

    // The largest values are taken as they are.
    auto largest = Parse({"--simulate", "--stage", "1", "--matches", "100000", "--threads", "64",
                          "--seed", "18446744073709451616"});
    // The seed is 100000 below 2 to the 64th. With 100000 matches the last one gets seed + 99999 =
    // 18446744073709551615, the largest 64-bit value, so this is the highest seed that fits the
    // highest match count.
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->matches, RunOptions::kMaxMatches);
    EXPECT_EQ(largest->threads, RunOptions::kMaxThreads);
    // A single match needs no room above its seed, so the very last 64-bit value is accepted here,
    // while the table of bad arguments refuses it for a simulation of two.
    auto lastSeed = Parse({"--headless", "--stage", "1", "--seed", "18446744073709551615"});
    ASSERT_TRUE(lastSeed);
    EXPECT_EQ(lastSeed->seed, 18446744073709551615u);
    auto profiled = Parse({"--headless", "--stage", "1", "--profile", "/tmp/p"});
    ASSERT_TRUE(profiled);
    EXPECT_EQ(profiled->profile, "/tmp/p");

    // An empty list is valid and means the default mode. stageGiven tells a stage that was typed
    // from one that was not, so code reading the options need not guess from the number.
    auto none = Parse({});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->mode, Mode::Default);
    EXPECT_FALSE(none->stageGiven);

    // The window's options.
    auto window = Parse({"--stage", "2", "--bot", "--seconds", "12.5", "--screenshot", "1,2.5,0",
                         "--screenshot-prefix", "/tmp/shot", "--size", "720x1280",
                         "--deterministic", "--input", "/tmp/steps.txt", "--no-ghost"});
    ASSERT_TRUE(window);
    EXPECT_EQ(window->mode, Mode::Default);
    EXPECT_TRUE(window->stageGiven);
    EXPECT_EQ(window->stage, 2);
    EXPECT_TRUE(window->bot);
    EXPECT_FLOAT_EQ(window->seconds, 12.5f);
    // The times keep the order they were typed in, unsorted, and 0 is a valid time.
    EXPECT_EQ(window->screenshotTimes, (std::vector<float>{1.0f, 2.5f, 0.0f}));
    EXPECT_EQ(window->screenshotPrefix, "/tmp/shot");
    EXPECT_EQ(window->width, 720);
    EXPECT_EQ(window->height, 1280);
    EXPECT_TRUE(window->deterministic);
    EXPECT_EQ(window->inputScript, "/tmp/steps.txt");
    EXPECT_TRUE(window->noGhost);
    EXPECT_FALSE(none->noGhost);
    // Ties the help text to the parser: a window option dropped from the usage text fails here by
    // name.
    for (const char* option :
         {"--bot", "--seconds", "--screenshot", "--screenshot-prefix", "--size", "--deterministic",
          "--frame-time", "--input", "--no-ghost"})
        EXPECT_NE(UsageText("stillfire").find(option), std::string::npos) << option;
    EXPECT_FALSE(none->gles);
    EXPECT_TRUE(Parse({"--gles"})->gles);
    EXPECT_TRUE(Parse({"--help"})->showHelp);
    // The pictures an input script asks for go under the prefix too.
    const auto scripted = Parse({"--input", "a.txt", "--screenshot-prefix", "/tmp/j"});
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->screenshotPrefix, "/tmp/j");
    // Without --frame-time a frame lasts a sixtieth of a second. The option itself is accepted
    // only along with --deterministic, as in the next list.
    EXPECT_FLOAT_EQ(scripted->frameTime, 1.0f / 60.0f);
    const auto slow = Parse({"--deterministic", "--frame-time", "0.05"});
    ASSERT_TRUE(slow);
    EXPECT_FLOAT_EQ(slow->frameTime, 0.05f);
}

TEST(HeadlessRunOptions, RefusesBadArguments) {
    // Each row should be refused for one reason, so keep the rest of a new row valid; otherwise it
    // could pass because of a different mistake. The limits are tested one step outside: 100001
    // matches, 65 threads, stage 2147483648 (one above the largest int), seed 18446744073709551616
    // (one above the largest 64-bit value). A simulation of 2 from seed 18446744073709551615 would
    // need a second seed that does not exist.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--headless"},                                    // no stage
        {"--headless", "--stage"},                         // no value
        {"--headless", "--stage", "0"},                    // stages start at 1
        {"--headless", "--stage", "two"},                  //
        {"--headless", "--stage", "2x"},                   // trailing junk
        {"--headless", "--stage", "-1"},                   //
        {"--headless", "--stage", "1", "--matches", "3"},  // belongs to --simulate
        {"--simulate", "--stage", "1"},                    // no match count
        {"--simulate", "--stage", "1", "--matches", "0"},  //
        {"--simulate", "--stage", "1", "--matches", "5", "--threads", "0"},
        {"--headless", "--simulate", "--stage", "1"},  // two modes
        {"--headless", "--stage", "1", "--bot"},       // window options
        {"--headless", "--stage", "1", "--no-ghost"},  //
        {"--simulate", "--stage", "1", "--matches", "2", "--seconds", "5"},
        {"--seconds", "0"},                          //
        {"--seconds", "-1"},                         //
        {"--seconds", "nan"},                        //
        {"--screenshot", ""},                        //
        {"--screenshot", "1,,2"},                    //
        {"--screenshot", "1,-2"},                    //
        {"--screenshot-prefix", "/tmp/x"},           // without --screenshot or --input
        {"--frame-time", "0.05"},                    // without --deterministic
        {"--deterministic", "--frame-time", "0"},    //
        {"--deterministic", "--frame-time", "0.3"},  // slower than 4 frames a second
        {"--deterministic", "--frame-time", "nan"},  //
        {"--headless", "--stage", "1", "--frame-time", "0.05"},
        {"--size", "540"},                               //
        {"--size", "540x"},                              //
        {"--size", "10x960"},                            // too small
        {"--size", "540x99999"},                         // too large
        {"--input", ""},                                 //
        {"--bot=yes"},                                   //
        {"--headless", "--stage", "1", "--seed", "-3"},  //
        {"--headless=yes", "--stage", "1"},              //
        {"--fast"},                                      // unknown
        {"--gles=1"},                                    // a flag
        {"--headless", "--stage", "1", "--gles"},        // windowed runs only
        {"stage1"},
        // Upper limits.
        {"--simulate", "--stage", "1", "--matches", "100001"},
        {"--simulate", "--stage", "1", "--matches", "2147483647"},
        {"--simulate", "--stage", "1", "--matches", "5", "--threads", "65"},
        {"--headless", "--stage", "2147483648"},
        // Every option once, whichever it is.
        {"--headless", "--stage", "1", "--stage", "2"},
        {"--headless", "--stage", "1", "--data", "a", "--data=b"},
        {"--profile", "--data", "--data=b"},  // --profile has no value, --data two
        {"--help=yes"},
        {"--headless", "--stage="},
        {"--headless", "--stage", "1", "--", "--seed", "2"},
        {"--headless", "--headless", "--stage", "1"},
        {"--simulate", "--stage", "1", "--matches", "2", "--list", "--list"},
        // Seeds of a simulation must not wrap around.
        {"--simulate", "--stage", "1", "--matches", "2", "--seed", "18446744073709551615"},
        {"--headless", "--stage", "1", "--seed", "18446744073709551616"},
        {"--headless", "--stage", "1", "--profile", ""},
        {"--simulate", "--stage", "1", "--matches", "2", "--profile", "/tmp/p"},
    };
    for (const auto& args : bad) {
        // The rows have no names, so the arguments are joined into one string that marks which row
        // a failure belongs to.
        std::string joined;
        for (auto a : args)
            joined += std::string(a) + " ";
        SCOPED_TRACE(joined);
        std::string error;
        EXPECT_FALSE(Parse(args, &error));
        // A refusal without a message would leave the user with nothing to act on, so both are
        // required of every row.
        EXPECT_FALSE(error.empty());
    }
    // The message comes without the program's name. The command line tests expect the same words
    // after "stillfire: ", so a change of wording here has to be made there as well.
    std::string error;
    Parse({"--headless", "--stage", "1", "--stage", "2"}, &error);
    EXPECT_EQ(error, "--stage is given twice");
    EXPECT_NE(UsageText("stillfire").find("--simulate"), std::string::npos);
    EXPECT_NE(UsageText("stillfire").find("--gles"), std::string::npos);
}

/// The lines a headless run prints, split.
std::vector<std::string> Lines(const std::string& text) {
    // getline yields no extra empty entry for the newline that ends the text, so the last element
    // is the last printed line. The test below relies on that when it takes the hash from the
    // back. Empty text gives an empty list.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// The word after the time stamp: "ready", "green", "won", ...
std::string Word(const std::string& line) {
    // For "[t] green 1 x" the text after "] " is "green 1 x" and the result is "green". A line
    // with no stamp gives an empty word, which matches none of the expected ones; a line of one
    // word is returned whole, since substr accepts npos as its length.
    const size_t close = line.find("] ");
    if (close == std::string::npos)
        return {};
    const std::string rest = line.substr(close + 2);
    return rest.substr(0, rest.find(' '));
}

TEST(HeadlessRun, PrintsOneLinePerPhaseAndExitsWithTheResult) {
    RunOptions options;
    options.mode = Mode::Headless;
    options.stage = 1;
    options.seed = 3;
    std::ostringstream out, err;
    const int status = RunHeadless(options, out, err);
    // Winning and losing are both fine here, so the test does not hang on how this seed plays out;
    // only an error stops it. The status is compared with the printed result further down.
    ASSERT_TRUE(status == kExitWon || status == kExitLost) << err.str();

    const auto lines = Lines(out.str());
    // Five is the shortest possible output: ready, start, one green, the result and the hash. This
    // must stay an ASSERT, because the indexing below, size() - 2 included, would run out of
    // bounds on less.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(Word(lines[0]), "ready");
    EXPECT_EQ(Word(lines[1]), "start");
    EXPECT_EQ(Word(lines[2]), "green");
    EXPECT_EQ(Word(lines[lines.size() - 2]), status == kExitWon ? "won" : "lost");
    // The state hash comes last: sixteen hexadecimal digits.
    EXPECT_EQ(Word(lines.back()), "hash");
    const std::string hash = lines.back().substr(lines.back().find_last_of(' ') + 1);
    EXPECT_EQ(hash.size(), 16u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Green and red alternate from the start to the result, numbered from 1.
    int green = 0, red = 0;
    // Starts after "ready" and "start" and stops before the result and the hash. With five lines
    // only i = 2 is visited; with eight, 2 to 5.
    for (size_t i = 2; i + 2 < lines.size(); ++i) {
        const std::string word = Word(lines[i]);
        if (word == "green") {
            // Compared before the count goes up: a green may come only when every earlier green
            // has had its red. After green 1 and red 1 the counts are 1 and 1, and the next line
            // has to say "green 2 ". The space at the end keeps "green 1" from matching "green
            // 10".
            EXPECT_EQ(green, red) << lines[i];
            EXPECT_NE(lines[i].find("green " + std::to_string(++green) + " "), std::string::npos);
        } else {
            EXPECT_EQ(word, "red");
            // The mirror of the check above: one green more than reds has been seen, so a red
            // answers the green just before it and carries the same number.
            EXPECT_EQ(red + 1, green) << lines[i];
            EXPECT_NE(lines[i].find("red " + std::to_string(++red) + " "), std::string::npos);
        }
    }
    EXPECT_NE(lines[0].find("stage 1 "), std::string::npos);
}

// Relies on the shipped list having fewer than 999 stages. The number must appear in the message,
// so the user sees which stage was refused.
TEST(HeadlessRun, AStageThatDoesNotExistIsAnError) {
    RunOptions options;
    options.mode = Mode::Headless;
    options.stage = 999;
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadless(options, out, err), kExitError);
    EXPECT_NE(err.str().find("no stage 999"), std::string::npos);
}

TEST(HeadlessRun, TheSameSeedPlaysTheSameMatch) {
    auto play = [](uint64_t seed) {
        HeadlessMatch match(1, seed);
        std::string error;
        // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and this
        // lambda returns a string.
        EXPECT_TRUE(match.Load(error)) << error;
        std::ostringstream phases;
        // Every phase and the final figures go into one text, so two matches that part ways midway
        // differ even if they end alike. The times are written with the stream's default six
        // significant digits.
        const MatchResult r = match.Run([&](const MatchPhase& p) {
            phases << static_cast<int>(p.kind) << " " << p.round << " " << p.time << " "
                   << p.survivors << "\n";
        });
        phases << r.won << " " << r.raceTime << " " << r.frames;
        return phases.str();
    };
    EXPECT_EQ(play(11), play(11));
}

/// Stages spread over the shipped list: the first, one from the middle and the last. The
/// release build plays every stage in CI (see .ci/run); under the sanitizers a few suffice.
std::vector<int> SampledStages() {
    // The match is only constructed, not loaded; the number of stages can be read at that point.
    // Its own stage and seed play no part in the result.
    HeadlessMatch probe(1, 1);
    const int count = probe.gameManager()->GetGameDifficultyDataCount();
    // The conditions keep short lists free of duplicates: one stage gives {1}, two give {1, 2},
    // three give {1, 2, 3}, and ten give {1, 5, 10}.
    std::vector<int> stages{1};
    if (count >= 3)
        stages.push_back((count + 1) / 2);
    if (count >= 2)
        stages.push_back(count);
    return stages;
}

TEST(HeadlessRun, ShippedStagesPlayToAResultWithoutErrors) {
    for (int stage : SampledStages()) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        // Declared before the match, so the capture is in place while the match is built and
        // loaded and is still there when the match is destroyed.
        sf::LogCapture log;
        HeadlessMatch match(stage, 7);
        std::string error;
        ASSERT_TRUE(match.Load(error)) << error;
        const MatchResult r = match.Run();
        EXPECT_TRUE(r.finished);
        // A match that never reaches a result would stop at the bound, so finished and this limit
        // together tell a real ending from one that was cut off.
        EXPECT_LE(r.frames, match.frameBound());
        EXPECT_GT(r.field, 0);
        EXPECT_LE(r.survivors, r.field);
        EXPECT_GE(r.rounds, 1);
        // The runners' feet were heard.
        const AudioManager& audio = match.gameManager()->GetAudioManager();
        EXPECT_GT(audio.CountPlayed("sfx_footstep_r"), 0);
        EXPECT_GT(audio.CountPlayed("sfx_footstep_l"), 0);
        for (const auto& entry : log.entries())
            EXPECT_NE(entry.level, sf::LogLevel::Error) << entry.message;
    }
}

/// What is wrong in the field of one match from its first frame until "GO!": a runner past the
/// start line on any frame, or one not standing on the grid when the race starts.
std::string StartLineFaults(int stage, uint64_t seed) {
    // Returns its findings as text and makes no test assertions itself, because it runs on worker
    // threads. An empty string means no fault. Everything it touches belongs to its own match, so
    // several calls can run side by side.
    HeadlessMatch match(stage, seed);
    std::string error;
    if (!match.Load(error))
        return error;
    Ingame& ingame = *match.ingame();
    sf::Engine& e = match.engine();
    std::ostringstream faults;
    auto describe = [&](const Actor& runner) {
        const glm::vec3 p = runner.GetPosition();
        faults << runner.node()->name() << " in '" << runner.GetCurrentStateId() << "' at (" << p.x
               << ", " << p.y << ", " << p.z << ") at " << e.time() << " s; ";
    };
    bool started = false;
    ingame.onGameStart.AddListener([&] { started = true; });
    int crossings = 0;
    // Sixty seconds on the engine's clock, not the wall clock; a race that never starts ends the
    // loop instead of hanging the test.
    const double bound = e.time() + 60.0;
    while (!started && e.time() < bound) {
        e.Frame();
        // Checked after every frame, so a runner who crosses the line and is pushed back before
        // the start is still caught. Only the first three sightings are described, but all are
        // counted: one runner past the line for ten frames adds ten.
        for (const Actor* runner : ingame.GetActorManager()->GetActors())
            if (runner->IsCrossedStartLine() && crossings++ < 3)
                describe(*runner);
    }
    if (!started)
        return "the race never started";
    if (crossings > 0)
        faults << crossings << " times a runner was past the start line; ";
    // Everybody was placed and has landed behind the line.
    std::vector<const Actor*> field{ingame.GetPlayer()};
    // The expected field is the player plus every enemy. Comparing its size with the actor count
    // shows whether somebody was never placed, which the loop over actors alone could not reveal.
    for (const Enemy* enemy : ingame.GetEnemyManager()->GetEnemies())
        field.push_back(enemy);
    if (ingame.GetActorManager()->GetActorCount() != static_cast<int>(field.size()))
        faults << ingame.GetActorManager()->GetActorCount() << " of " << field.size()
               << " runners placed; ";
    // The ground of the grid is at height 0; more than 0.1 above or below it means the runner has
    // not landed or has sunk.
    for (const Actor* runner : field)
        if (runner->IsCrossedStartLine() || std::abs(runner->GetPosition().y) > 0.1f)
            describe(*runner);
    return faults.str();
}

/// The start wall holds the whole field until "GO!": on every shipped stage no runner is ever
/// past the start line before the race starts. (A runner dropped onto its cell is high in the
/// air for well over a second; from the ready camera, which is not much higher, it looks as if
/// it stood far up the course, but it is over its cell.) The matches run on a few threads.
TEST(HeadlessRun, NoRunnerIsPastTheStartLineBeforeTheRaceStarts) {
    const int stages = HeadlessMatch(1, 1).gameManager()->GetGameDifficultyDataCount();
    ASSERT_GT(stages, 0);
    const std::vector<uint64_t> seeds{1, 2, 3};
    const int runs = stages * static_cast<int>(seeds.size());
    // Sized before the threads start and never resized, with one slot per run. Each worker writes
    // only the slots it drew, so the strings need no lock.
    std::vector<std::string> faults(static_cast<size_t>(runs));
    std::atomic<int> next{0};
    auto work = [&] {
        // The shared counter hands each index to exactly one thread, and a thread stops when it
        // draws one at or past the end. With three seeds, i = 4 is stage 1 + 4 / 3 = 2 with
        // seeds[1] = 2. The reporting loop below uses the same arithmetic and has to change along
        // with this one.
        for (int i = next++; i < runs; i = next++)
            faults[static_cast<size_t>(i)] =
                StartLineFaults(1 + i / static_cast<int>(seeds.size()),
                                seeds[static_cast<size_t>(i) % seeds.size()]);
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < 4; ++t)
        pool.emplace_back(work);
    // All workers must be done before the results are read, and destroying a thread that is still
    // joinable would end the program.
    for (std::thread& t : pool)
        t.join();
    for (int i = 0; i < runs; ++i)
        EXPECT_EQ(faults[static_cast<size_t>(i)], "")
            << "stage " << 1 + i / static_cast<int>(seeds.size()) << " seed "
            << seeds[static_cast<size_t>(i) % seeds.size()];
}

// The two calls differ only in the thread count. Results are compared by index, so they must be
// stored in match order and not in the order the threads finish.
TEST(Simulation, FiguresDoNotDependOnTheThreadCount) {
    SimulationSummary one, two;
    std::string error;
    ASSERT_TRUE(SimulateStage(1, 3, 1, 20, one, error)) << error;
    ASSERT_TRUE(SimulateStage(1, 3, 2, 20, two, error)) << error;
    ASSERT_EQ(one.results.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(one.results[i].won, two.results[i].won);
        EXPECT_EQ(one.results[i].frames, two.results[i].frames);
        EXPECT_EQ(one.results[i].survivors, two.results[i].survivors);
    }
    EXPECT_EQ(one.wins, two.wins);
    EXPECT_DOUBLE_EQ(one.medianGoalTime, two.medianGoalTime);
    EXPECT_DOUBLE_EQ(one.meanSurvivors, two.meanSurvivors);
    // Matches cut off before a result could agree between the two runs as well, so there must be
    // none.
    EXPECT_EQ(one.unfinished, 0);
}

}  // namespace

namespace {

TEST(HeadlessRunBot, RunsOnGreenAndLetsGoAtRedWithinAHumanReaction) {
    HeadlessMatch match(1, 5);
    std::string error;
    ASSERT_TRUE(match.Load(error)) << error;
    Ingame& ingame = *match.ingame();
    const UIGame& hud = *ingame.GetUIGame();
    const Player& player = *ingame.GetPlayer();
    const PlayerBot::Profile& profile = match.bot()->profile();
    sf::Engine& e = match.engine();

    // The lights as they were after the previous frame. Comparing them with the current ones finds
    // the single frame on which a phase begins; the times stay at -1 until their light has come on
    // once.
    bool red = false, green = false;
    double redAt = -1, greenAt = -1, greenZ = 0;
    int reds = 0, greens = 0;
    const double bound = e.time() + 200.0;
    while (!ingame.IsState(Ingame::GameState::GameClear) &&
           !ingame.IsState(Ingame::GameState::GameOver) && e.time() < bound) {
        // The frame comes first and everything is read after it, so the lights, the clock and the
        // player's position belong to the same moment.
        e.Frame();
        const bool redShown = hud.redLight->activeSelf();
        const bool greenShown = hud.greenLight->activeSelf();
        if (redShown && !red) {
            redAt = e.time();
            ++reds;
            // A green phase moves the runner on.
            if (greenAt >= 0) {
                // Measures the green phase that has just ended: the player must be more than one
                // unit further along z than when it began. A red light before any green is left
                // out, as there is no starting point yet.
                EXPECT_GT(player.GetPosition().z, greenZ + 1.0f) << "green phase " << greens;
            }
        }
        if (greenShown && !green) {
            greenAt = e.time();
            greenZ = player.GetPosition().z;
            ++greens;
        }
        red = redShown;
        green = greenShown;
        // Frozen by the time the reaction has passed, a physics step and a frame of input
        // lag included, and still when the dragon first looks.
        if (red && e.time() - redAt > profile.maxReaction + 0.06) {
            EXPECT_TRUE(player.IsFrozen() || !player.IsTargetable())
                << "red phase " << reds << " at " << e.time() - redAt << " s";
        }
    }
    // Guards the checks inside the loop, which prove nothing if no red phase comes up. Asking for
    // GameClear also catches a match that ran into the 200 second limit.
    EXPECT_GE(reds, 3);
    EXPECT_TRUE(ingame.IsState(Ingame::GameState::GameClear));
    // The loop below would pass on an empty list, so there must be at least one reaction to check.
    ASSERT_FALSE(match.bot()->reactions().empty());
    for (float r : match.bot()->reactions()) {
        EXPECT_GE(r, profile.minReaction);
        EXPECT_LE(r, profile.maxReaction);
    }
}

}  // namespace

namespace {

TEST(HeadlessRunBot, HidesBehindCoverOutOfTheDragonsSightAndShovesRunnersInReach) {
    int hidden = 0;
    int shoves = 0;
    // Whether the bot finds cover or gets a runner within reach depends on the seed, so up to six
    // are tried and the loop ends once both have been seen. A change in the bot's behaviour may
    // call for more seeds here.
    for (uint64_t seed = 1; seed <= 6 && (hidden == 0 || shoves == 0); ++seed) {
        HeadlessMatch match(2, seed);
        std::string error;
        ASSERT_TRUE(match.Load(error)) << error;
        Ingame& ingame = *match.ingame();
        PlayerBot& bot = *match.bot();
        sf::Engine& e = match.engine();
        sf::PhysicsWorld& physics = *e.GetSystem<sf::PhysicsWorld>();
        // Only the obstacle layer is tested, so another runner standing in the line of sight does
        // not pass for cover.
        const uint32_t obstacles = sf::LayerMask::GetMask({"Obstacle"});
        const double bound = e.time() + 120.0;
        int covers = 0;
        while (!ingame.IsState(Ingame::GameState::GameClear) &&
               !ingame.IsState(Ingame::GameState::GameOver) && e.time() < bound) {
            e.Frame();
            // The bot's count going up marks the frame on which it has taken new cover, so each
            // cover is checked once, at that moment. covers starts at 0 for every seed because
            // each match has its own bot.
            if (bot.coverCount() > covers) {
                covers = bot.coverCount();
                // Where the dragon looks from, to the runner's middle: an obstacle is between.
                const glm::vec3 eye = ingame.dragon->firePosition->position();
                const glm::vec3 aim = ingame.GetPlayer()->GetModel()->GetCenterPosition();
                EXPECT_TRUE(physics.Raycast(eye, aim - eye, sf::PhysicsWorld::kLongestRay,
                                            obstacles, nullptr))
                    << "seed " << seed << " at " << e.time();
                ++hidden;
            }
        }
        shoves += bot.attackCount();
    }
    // Without a single cover the sight check above would never have run, and the test would pass
    // without having looked at anything.
    EXPECT_GT(hidden, 0);
    EXPECT_GT(shoves, 0);
}

}  // namespace
