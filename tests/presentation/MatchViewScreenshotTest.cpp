#include <gtest/gtest.h>

#include "KeepLibrariesMapped.h"
#include "RealWindow.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/WindowedGame.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"

// The GL driver and the desktop libraries behind SDL keep some allocations for the life of the
// process, referenced from their own globals; libdbus keeps one for good.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

TEST(MatchViewScreenshot, ABotPlayedMatchInAWindowSavesItsPictures) {
    if (const std::string why = sftest::RealWindowUnavailable(); !why.empty())
        GTEST_SKIP() << why;

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "stillfire_matchview_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WindowedGameOptions options;
    options.stage = 1;
    options.seed = 3;
    options.bot = true;
    options.deterministic = true;
    options.hidden = true;
    options.width = 270;
    options.height = 480;
    options.seconds = 12.5f;
    options.screenshotTimes = {12.0f, 2.0f};
    options.screenshotPrefix = (dir / "shot").string();
    int frames = 0;
    options.onFrame = [&](double) {
        if (frames++ == 0)
            sftest::KeepLibrariesMapped();
    };
    const int status = RunWindowedGame(options);
    if (status == static_cast<int>(WindowedGameStatus::NoWindow))
        GTEST_SKIP() << "no GL window";
    ASSERT_EQ(status, static_cast<int>(WindowedGameStatus::Quit));
    for (float t : {2.0f, 12.0f}) {
        const std::filesystem::path png = ScreenshotPath(options.screenshotPrefix, t);
        ASSERT_TRUE(std::filesystem::exists(png)) << png;
        EXPECT_GT(std::filesystem::file_size(png), 2000u);
    }
    EXPECT_EQ(ScreenshotPath("/x/shot", 12.0f), "/x/shot_012000.png");
    std::filesystem::remove_all(dir);
}

/// The frame of a bot-played stage 1 at `seconds`, through a GL or a GLES context; empty when
/// there is no such window.
std::vector<uint8_t> MatchPicture(bool gles, float seconds, const std::filesystem::path& dir,
                                  int& width, int& height) {
    WindowedGameOptions options;
    options.stage = 1;
    options.seed = 5;
    options.bot = true;
    options.deterministic = true;
    options.hidden = true;
    options.gles = gles;
    options.width = 270;
    options.height = 480;
    options.seconds = seconds;
    options.screenshotTimes = {seconds};
    options.screenshotPrefix = (dir / (gles ? "gles" : "gl")).string();
    int frames = 0;
    options.onFrame = [&](double) {
        if (frames++ == 0)
            sftest::KeepLibrariesMapped();
    };
    if (RunWindowedGame(options) != static_cast<int>(WindowedGameStatus::Quit))
        return {};
    const auto picture = sf::Image::Load(ScreenshotPath(options.screenshotPrefix, seconds));
    if (!picture)
        return {};
    width = picture->width();
    height = picture->height();
    return picture->pixels();
}

TEST(MatchViewScreenshot, AnOpenGlEsContextDrawsTheSameMatch) {
    if (const std::string why = sftest::RealWindowUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "stillfire_gles_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int w = 0, h = 0, wEs = 0, hEs = 0;
    const std::vector<uint8_t> gl = MatchPicture(false, 9.0f, dir, w, h);
    ASSERT_FALSE(gl.empty()) << "no GL 3.3 window";
    const std::vector<uint8_t> es = MatchPicture(true, 9.0f, dir, wEs, hEs);
    if (es.empty())
        GTEST_SKIP() << "no OpenGL ES 3.0 context";
    ASSERT_EQ(w, wEs);
    ASSERT_EQ(h, hEs);
    // The same shaders built for either language: the same picture up to rounding.
    double sum = 0.0;
    size_t far = 0;
    for (size_t i = 0; i < gl.size(); ++i) {
        const int d = std::abs(static_cast<int>(gl[i]) - static_cast<int>(es[i]));
        sum += d;
        far += d > 24;
    }
    EXPECT_LT(sum / static_cast<double>(gl.size()), 0.5);
    EXPECT_LT(static_cast<double>(far) / static_cast<double>(gl.size()), 0.002);
    std::filesystem::remove_all(dir);
}

TEST(MatchViewScreenshot, AMissingStageEndsTheRunBeforeAWindowOpens) {
    WindowedGameOptions options;
    options.stage = 999;
    options.hidden = true;
    options.deterministic = true;
    bool framed = false;
    options.onFrame = [&](double) { framed = true; };
    sf::LogCapture log;
    EXPECT_EQ(RunWindowedGame(options), static_cast<int>(WindowedGameStatus::LoadFailed));
    EXPECT_FALSE(framed);
    EXPECT_TRUE(log.Contains("no stage 999", sf::LogLevel::Error));
}

}  // namespace
