// The ghost as a player meets it: the real executable under Xvfb plays a match of stage 1 with
// the bot and keeps its clear in the profile; the next match of stage 1 on that profile shows
// it as a see-through runner racing off ahead of the player's, who stands still. The same
// match with --no-ghost differs from it only where the ghost is drawn.
// The pictures stay in <build>/tests/e2e/ for CI to keep.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "platform/render/Image.h"

namespace {

namespace fs = std::filesystem;

bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

/// Runs the executable with `arguments` in a window under Xvfb; its exit status.
int RunGame(const std::string& arguments, const fs::path& log) {
    const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' env -u SDL_VIDEODRIVER '" +
                                std::string(STILLFIRE_EXECUTABLE) + "' " + arguments + " > '" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GhostEndToEnd, TheFastestClearOfStageOneRacesAsAGhostInItsNextMatch) {
    if (!Have("xvfb-run"))
        GTEST_SKIP() << "no xvfb-run";
    const fs::path out = STILLFIRE_E2E_DIR;
    fs::create_directories(out);
    sftest::TempFolder temp;
    const std::string profile = " --profile '" + (temp / "profile").string() + "'";
    const fs::path best = temp / "profile" / "replays" / "best-stage-1.sfr";

    // Frames of 0.05 s draw a third of the frames of 1/60 s. The bot clears stage 1 with
    // this seed at 64.2 s of game time and announces it 1.5 s later; the clear is kept.
    const std::string frames = "--deterministic --frame-time 0.05 --stage 1 --seed 7";
    ASSERT_EQ(RunGame(frames + " --bot --size 180x320 --seconds 67" + profile,
                      out / "ghost_clear_log.txt"),
              0)
        << "see " << out / "ghost_clear_log.txt";
    ASSERT_TRUE(fs::exists(best));
    EXPECT_TRUE(fs::exists(temp / "profile" / "replays" / "last.sfr"));
    // It is a whole replay: it plays headless to the recorded clear.
    EXPECT_EQ(
        std::system(("'" + std::string(STILLFIRE_EXECUTABLE) + "' --headless --replay '" +
                     best.string() + "' > '" + (out / "ghost_replay_log.txt").string() + "' 2>&1")
                        .c_str()),
        0)
        << "see " << out / "ghost_replay_log.txt";
    const std::string kept = Bytes(best);

    // The next match, the player's runner left standing on the same start cell: 3.3 s after
    // the start signal the ghost has run some 10 m up the course, in front of the camera.
    const std::string match = frames + " --size 540x960 --seconds 14 --screenshot 13.5" + profile +
                              " --screenshot-prefix '";
    ASSERT_EQ(RunGame(match + (out / "ghost").string() + "'", out / "ghost_log.txt"), 0)
        << "see " << out / "ghost_log.txt";
    ASSERT_EQ(
        RunGame(match + (out / "ghost_off").string() + "' --no-ghost", out / "ghost_off_log.txt"),
        0)
        << "see " << out / "ghost_off_log.txt";
    EXPECT_EQ(Bytes(best), kept);  // an unfinished match is no faster clear

    const auto with = sf::Image::Load((out / "ghost_013500.png").string());
    const auto without = sf::Image::Load((out / "ghost_off_013500.png").string());
    ASSERT_TRUE(with && without);
    ASSERT_EQ(with->width(), without->width());
    ASSERT_EQ(with->height(), without->height());
    // The pictures differ in one runner-sized place in the course, below the HUD's top bar.
    const int w = with->width(), h = with->height();
    int left = w, right = -1, top = h, bottom = -1, changed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(with->pixels()[i + c] - without->pixels()[i + c]));
            if (d <= 8)
                continue;
            ++changed;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_GT(changed, 300) << "no ghost to be seen";
    EXPECT_LT(right - left, w / 4);
    EXPECT_LT(bottom - top, h / 4);
    EXPECT_GT(top, h / 5);
}

}  // namespace
