// The journey of a new player in the real executable, in a 540 x 960 window under Xvfb: the
// script of Journey.h from the very first start to quitting through the confirmation, with a
// picture of every screen on the way; then a second run on the same profile folder. The stored
// profile holds what the journey earned, bought, unlocked and set, and the second run's screens
// show it as the first run left it. Pictures, scripts and logs stay in <build>/tests/e2e/ for
// CI to keep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "Journey.h"
#include "TempFolder.h"
#include "e2e/WindowRun.h"
#include "platform/render/Image.h"

namespace {

namespace fs = std::filesystem;
constexpr glm::vec2 kWindow{540, 960};

/// Plays one run of the journey; the pictures are "<out>/<prefix>_<name>.png".
void Play(const fs::path& out, const std::string& prefix, const std::string& script,
          const std::vector<std::string>& pictures, const fs::path& profile) {
    for (const std::string& name : pictures)
        fs::remove(out / (prefix + "_" + name + ".png"));
    const fs::path scriptFile = out / (prefix + "_script.txt");
    std::ofstream(scriptFile) << script;
    const fs::path log = out / (prefix + "_log.txt");
    // The time limit only stops a run whose script is stuck; the journey ends by quitting.
    // Frames of 0.05 s draw a third of the frames of 1/60 s: the same journey at 20 frames a
    // second, where the headless one plays 60.
    ASSERT_EQ(e2e::RunInWindow("--deterministic --frame-time 0.05 --bot --size 540x960 "
                               "--seconds 400 --input " +
                                   e2e::Quoted(scriptFile.string()) + " --screenshot-prefix " +
                                   e2e::Quoted((out / prefix).string()) + " --profile " +
                                   e2e::Quoted(profile.string()),
                               log),
              0)
        << "see " << log;
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("waiting at line"), std::string::npos) << "the script got stuck: " << log;
    std::set<std::string> seen;
    for (const std::string& name : pictures)
        e2e::ExpectFinishedPicture(out / (prefix + "_" + name + ".png"), 540, 960, seen);
}

/// The share of the pixels of a canvas rectangle that differ clearly between two pictures.
double Differing(const fs::path& a, const fs::path& b, glm::vec2 min, glm::vec2 max) {
    const auto one = sf::Image::Load(a.string()), two = sf::Image::Load(b.string());
    if (!one || !two || one->width() != two->width() || one->height() != two->height())
        return 1.0;
    const float scale = static_cast<float>(one->width()) / journey::kCanvas.x;
    const int x0 = static_cast<int>(min.x * scale), x1 = static_cast<int>(max.x * scale);
    const int y0 = static_cast<int>(min.y * scale), y1 = static_cast<int>(max.y * scale);
    int differing = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i = (static_cast<size_t>(y) * one->width() + x) * 4;
            for (int c = 0; c < 3; ++c)
                if (std::abs(one->pixels()[i + c] - two->pixels()[i + c]) > 40) {
                    ++differing;
                    break;
                }
        }
    return static_cast<double>(differing) / ((x1 - x0) * (y1 - y0));
}

TEST(JourneyWindow, ANewPlayersWholeJourneyIsKeptForTheNextRun) {
    if (!e2e::WindowLauncher())
        GTEST_SKIP() << "no display and no xvfb-run";
    const fs::path out = STILLFIRE_E2E_DIR;
    fs::create_directories(out);
    sftest::TempFolder temp;
    const fs::path profile = temp / "profile";

    Play(out, "journey", journey::FirstRunScript(kWindow), journey::FirstRunPictures(), profile);
    journey::ExpectTheProfileAsTheJourneyLeftIt(profile);

    Play(out, "return", journey::SecondRunScript(kWindow), journey::SecondRunPictures(), profile);
    journey::ExpectTheProfileAsTheJourneyLeftIt(profile);

    for (const journey::SameOnReturn& part : journey::kSameOnReturn) {
        SCOPED_TRACE(std::string(part.first) + " / " + part.second);
        const fs::path first = out / ("journey_" + std::string(part.first) + ".png");
        const fs::path second = out / ("return_" + std::string(part.second) + ".png");
        EXPECT_LT(Differing(first, second, part.min, part.max), 0.01);
        // A changed label changes several per cent of such a part.
        if (part.before) {
            EXPECT_GT(Differing(out / ("journey_" + std::string(part.before) + ".png"), second,
                                part.min, part.max),
                      0.03);
        }
    }
}

}  // namespace
