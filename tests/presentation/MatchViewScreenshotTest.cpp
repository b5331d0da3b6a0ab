#include <gtest/gtest.h>

#include "KeepLibrariesMapped.h"
#include "RealWindow.h"

#include <filesystem>
#include <string>

#include "app/WindowedGame.h"
#include "platform/core/Log.h"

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
