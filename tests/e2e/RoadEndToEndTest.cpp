// The game as a player meets it: the real executable in a 540 x 960 window under Xvfb, driven
// by a scripted input file, goes title -> lobby -> stage panel -> start -> a match played by the
// bot -> the match's options -> leave -> yes -> back in the lobby, and saves a picture of each
// screen.
// The pictures and the script stay in <build>/tests/e2e/ for CI to keep.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "TempFolder.h"
#include "WindowRun.h"

namespace {

namespace fs = std::filesystem;

// Where the script touches, in pixels of the 540 x 960 window (half the 1080 x 1920 layout):
// the title anywhere; the lobby's play button; the stage panel's start button (at the foot of
// its card); the match's options button (top left of the HUD), its leave button (at the foot of
// the options card) and the confirmation's YES (right in the box).
constexpr const char* kScript = R"(# title -> lobby -> stage -> match -> options -> leave -> yes
1.00 pointer down 270 480
1.05 pointer up 270 480
2.00 pointer down 270 847
2.05 pointer up 270 847
2.50 pointer down 270 717
2.55 pointer up 270 717
17.00 pointer down 50 135
17.05 pointer up 50 135
17.80 pointer down 270 668
17.85 pointer up 270 668
18.40 pointer down 370 562
18.45 pointer up 370 562
)";

struct Shot {
    const char* screen;
    float time;
};
constexpr Shot kShots[] = {{"title", 0.8f},    {"lobby", 1.9f},  {"stage", 2.4f},
                           {"cover", 2.9f},    {"match", 16.0f}, {"options", 17.6f},
                           {"confirm", 18.2f}, {"back", 22.6f}};

std::string Millis(float seconds) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%06d", static_cast<int>(seconds * 1000.0f + 0.5f));
    return buffer;
}

TEST(RoadEndToEnd, AScriptedPlayerGoesFromTheTitleThroughAMatchBackToTheLobby) {
    if (!e2e::WindowLauncher())
        GTEST_SKIP() << "no display and no xvfb-run";
    const fs::path out = STILLFIRE_E2E_DIR;
    fs::create_directories(out);
    for (const Shot& shot : kShots)
        fs::remove(out / ("road_" + Millis(shot.time) + ".png"));
    const fs::path script = out / "road_script.txt";
    std::ofstream(script) << kScript;
    sftest::TempFolder profile;

    std::string times;
    for (const Shot& shot : kShots) {
        if (!times.empty())
            times += ',';
        times += std::to_string(shot.time);
    }
    const fs::path log = out / "road_log.txt";
    // Frames of 0.05 s draw a third of the frames of 1/60 s; every time above falls on one.
    ASSERT_EQ(e2e::RunInWindow("--deterministic --frame-time 0.05 --bot --size 540x960 "
                               "--seconds 23 --input " +
                                   e2e::Quoted(script.string()) + " --screenshot " + times +
                                   " --screenshot-prefix " + e2e::Quoted((out / "road").string()) +
                                   " --profile " + e2e::Quoted((profile / "profile").string()),
                               log),
              0)
        << "see " << log;

    std::set<std::string> seen;
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.screen);
        e2e::ExpectFinishedPicture(out / ("road_" + Millis(shot.time) + ".png"), 540, 960, seen);
    }
    EXPECT_TRUE(fs::exists(profile / "profile" / "data_1.rec"));
}

}  // namespace
