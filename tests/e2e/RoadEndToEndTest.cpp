// The game as a player meets it: the real executable in a 540 x 960 window under Xvfb, driven
// by a scripted input file, goes title -> lobby -> stage panel -> start -> a match played by the
// bot -> the match's options -> leave -> yes -> back in the lobby, and saves a picture of each
// screen.
// The pictures and the script stay in <build>/tests/e2e/ for CI to keep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "TempFolder.h"
#include "platform/render/Image.h"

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

bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(RoadEndToEnd, AScriptedPlayerGoesFromTheTitleThroughAMatchBackToTheLobby) {
    if (!Have("xvfb-run"))
        GTEST_SKIP() << "no xvfb-run";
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
    const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' env -u SDL_VIDEODRIVER '" +
                                std::string(STILLFIRE_EXECUTABLE) +
                                "' --deterministic --bot --size 540x960 --seconds 23" +
                                " --input '" + script.string() + "' --screenshot " + times +
                                " --screenshot-prefix '" + (out / "road").string() +
                                "' --profile '" + (profile / "profile").string() + "' > '" +
                                (out / "road_log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (out / "road_log.txt");

    std::set<std::string> seen;
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.screen);
        const fs::path png = out / ("road_" + Millis(shot.time) + ".png");
        const auto picture = sf::Image::Load(png.string());
        ASSERT_NE(picture, nullptr) << png;
        EXPECT_EQ(picture->width(), 540);
        EXPECT_EQ(picture->height(), 960);
        // Not one colour: count the distinct colours on a coarse grid.
        std::set<uint32_t> colours;
        const auto& px = picture->pixels();
        for (int y = 0; y < picture->height(); y += 16)
            for (int x = 0; x < picture->width(); x += 16) {
                const size_t i = (static_cast<size_t>(y) * picture->width() + x) * 4;
                colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
            }
        EXPECT_GT(colours.size(), 20u);
        // Each screen differs from every other.
        EXPECT_TRUE(seen.insert(std::string(px.begin(), px.end())).second);
    }
    EXPECT_TRUE(fs::exists(profile / "profile" / "data_1.rec"));
}

}  // namespace
