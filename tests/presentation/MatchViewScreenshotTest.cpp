#include <gtest/gtest.h>

#include "KeepLibrariesMapped.h"
#include "RealWindow.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/WindowedGame.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"

namespace {

/// The colour at a point of a picture.
glm::ivec3 PixelAt(const sf::Image& image, int x, int y) {
    const uint8_t* p = &image.pixels()[(size_t(y) * image.width() + x) * 4];
    return {p[0], p[1], p[2]};
}

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 16) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.z - b.z) <= tolerance;
}

/// A bot-played match in a hidden phone-shaped window. Its pictures (the countdown and two
/// moments of the race) are kept in the build folder, tests/match_screens/, to be looked at.
TEST(MatchViewScreenshot, ABotPlayedMatchInAWindowShowsTheHudOverTheRace) {
    if (const std::string why = sftest::RealWindowUnavailable(); !why.empty())
        GTEST_SKIP() << why;

    const std::filesystem::path dir = std::filesystem::absolute("match_screens");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WindowedGameOptions options;
    options.stage = 1;
    options.seed = 3;
    options.bot = true;
    options.deterministic = true;
    options.frameTime = 0.05f;  // a third of the frames of 1/60 s for the same moments
    options.hidden = true;
    options.width = 540;
    options.height = 960;
    options.seconds = 16.2f;
    options.screenshotTimes = {16.0f, 6.0f, 12.0f};
    options.screenshotPrefix = (dir / "match").string();
    int frames = 0;
    options.onFrame = [&](double) {
        if (frames++ == 0)
            sftest::KeepLibrariesMapped();
    };
    const int status = RunWindowedGame(options);
    if (status == static_cast<int>(WindowedGameStatus::NoWindow))
        GTEST_SKIP() << "no GL window";
    ASSERT_EQ(status, static_cast<int>(WindowedGameStatus::Quit));
    for (float t : {6.0f, 12.0f, 16.0f}) {
        SCOPED_TRACE(t);
        const std::filesystem::path png = ScreenshotPath(options.screenshotPrefix, t);
        const std::unique_ptr<sf::Image> shot = sf::Image::Load(png.string());
        ASSERT_NE(shot, nullptr) << png;
        std::cout << "[ picture  ] " << png.string() << "\n";
        ASSERT_EQ(shot->width(), 540);
        ASSERT_EQ(shot->height(), 960);
        // The HUD's widgets at half the reference layout: the attack button's orange beside
        // its icon once the race runs, and one of the two lamps lit.
        const glm::ivec3 attack = PixelAt(*shot, 390, 820);
        const bool red = Near(PixelAt(*shot, 419, 36), {245, 51, 38});
        const bool green = Near(PixelAt(*shot, 486, 70), {66, 224, 97});
        if (t < 8.0f) {
            EXPECT_FALSE(Near(attack, {240, 97, 51})) << "hidden before the race";
            EXPECT_FALSE(red || green);
        } else {
            EXPECT_TRUE(Near(attack, {240, 97, 51}))
                << attack.x << ", " << attack.y << ", " << attack.z;
            EXPECT_NE(red, green);
        }
    }
    EXPECT_EQ(ScreenshotPath("/x/shot", 12.0f), "/x/shot_012000.png");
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
    options.frameTime = 0.05f;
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
