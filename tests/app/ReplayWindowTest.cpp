#include <gtest/gtest.h>

#include "KeepLibrariesMapped.h"
#include "RealWindow.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/HeadlessMatch.h"
#include "app/WindowedGame.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Hash.h"
#include "platform/core/Log.h"
#include "platform/input/InputEvent.h"

namespace {

/// A file of its own, removed afterwards.
struct TempFile {
    explicit TempFile(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("stillfire-" + std::to_string(::getpid()) + "-" + name)) {}
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    std::filesystem::path path;
};

/// Plays the window run; its exit status.
int RunWindow(WindowedGameOptions options) {
    int frames = 0;
    options.onFrame = [&](double) {
        if (frames++ == 0)
            sftest::KeepLibrariesMapped();
    };
    return RunWindowedGame(options);
}

/// Plays the window run to its end; false when no window could be had here.
bool PlayedInWindow(const WindowedGameOptions& options) {
    const int status = RunWindow(options);
    if (status == static_cast<int>(WindowedGameStatus::NoWindow))
        return false;
    EXPECT_EQ(status, static_cast<int>(WindowedGameStatus::Quit));
    return true;
}

/// A small hidden window (pictures are still drawn, which keeps the frames honest).
WindowedGameOptions SmallHiddenWindow() {
    WindowedGameOptions options;
    options.hidden = true;
    options.width = 180;
    options.height = 320;
    return options;
}

/// A windowed match of that stage and seed, recorded into the file.
WindowedGameOptions Recording(int stage, uint64_t seed, const std::filesystem::path& file) {
    WindowedGameOptions options = SmallHiddenWindow();
    options.stage = stage;
    options.seed = seed;
    options.recordPath = file.string();
    return options;
}

/// The recording, read back from its file and played headless: it plays every recorded frame
/// and ends in the recorded state.
struct Replayed {
    std::shared_ptr<Replay> replay = std::make_shared<Replay>();
    MatchResult result;
};

Replayed ReplayHeadless(const std::filesystem::path& file) {
    Replayed out;
    std::string error;
    EXPECT_EQ(ReadReplayFile(file, *out.replay, error), ReplayError::None) << error;
    HeadlessMatch match(HeadlessMatch::Settings::Replaying(out.replay));
    EXPECT_TRUE(match.Load(error)) << error;
    out.result = match.Run();
    EXPECT_EQ(match.engine().frameCount(), out.replay->entryFrame + out.replay->frames.size());
    EXPECT_EQ(sf::HashText(out.result.stateHash), sf::HashText(out.replay->stateHash));
    return out;
}

TEST(ReplayWindow, ABotPlayedMatchOfUnevenFramesReplaysHeadlessToItsResultAndState) {
    if (const std::string why = sftest::RealWindowUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    TempFile file("window.sfr");
    WindowedGameOptions options = Recording(1, 12, file.path);
    options.bot = true;
    options.endAtResult = true;
    options.seconds = 200.0f;  // a bound; the result ends the run long before
    // Frames of a phone that struggles at around 12 a second: no two in a row alike.
    options.frameTimes = {1 / 15.0f, 0.1f, 0.05f, 1 / 12.0f, 0.15f, 0.02f, 0.125f};
    if (!PlayedInWindow(options))
        GTEST_SKIP() << "no GL window";
    const Replayed replayed = ReplayHeadless(file.path);
    const Replay& recorded = *replayed.replay;
    ASSERT_NE(recorded.outcome, ReplayOutcome::Unfinished);
    EXPECT_TRUE(replayed.result.finished);
    EXPECT_EQ(replayed.result.won, recorded.outcome == ReplayOutcome::Won);
    // The frame times went into the file as they were stepped, from the frame after the one
    // the course came in.
    ASSERT_GT(recorded.frames.size(), 7u);
    const size_t count = options.frameTimes.size();
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(recorded.frames[i].deltaTime,
                  options.frameTimes[(recorded.entryFrame + i) % count]);
}

TEST(ReplayWindow, ScriptedKeysInRealTimeReplayHeadlessAndBackInAWindow) {
    if (const std::string why = sftest::RealWindowUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    TempFile file("window.sfr");
    WindowedGameOptions options = Recording(2, 4, file.path);
    options.seconds = 13.5f;  // the countdown, then a few seconds of racing
    // Times are seconds since the first frame; the race starts about ten seconds in. Keys,
    // then a finger on the HUD's joystick (the left of the screen), dragged up and left.
    TempFile script("window-input.txt");
    std::ofstream(script.path) << "10.4 key down Up\n"
                                  "11.0 key down Right\n"
                                  "11.4 key up Right\n"
                                  "11.8 button down Attack\n"
                                  "11.9 button up Attack\n"
                                  "12.0 key up Up\n"
                                  "12.2 pointer down 50 200 1\n"
                                  "12.3 pointer move 50 170 1\n"
                                  "12.6 pointer move 30 160 1\n"
                                  "13.2 pointer up 30 160 1\n";
    options.inputScript = script.path;
    if (!PlayedInWindow(options))
        GTEST_SKIP() << "no GL window";
    const Replayed replayed = ReplayHeadless(file.path);
    const Replay& recorded = *replayed.replay;
    EXPECT_EQ(recorded.outcome, ReplayOutcome::Unfinished);
    // The keys and the finger reached the recording, on the window's screen, and real frames
    // are not all alike.
    bool steered = false, attacked = false, uneven = false;
    for (const ReplayFrame& f : recorded.frames) {
        steered = steered || f.axes[ReplayFrame::Vertical] == 1.0f;
        attacked = attacked || (f.buttons & ReplayFrame::AttackDown);
        uneven = uneven || f.deltaTime != recorded.frames.back().deltaTime;
    }
    EXPECT_TRUE(steered);
    EXPECT_TRUE(attacked);
    EXPECT_TRUE(uneven);
    EXPECT_EQ(recorded.frames.back().screenWidth, 180);
    EXPECT_EQ(recorded.frames.back().screenHeight, 320);
    size_t lifts = 0;
    for (const ReplayPointer& p : recorded.pointers)
        lifts += p.id == 1 && p.phase == static_cast<uint8_t>(sf::PointerPhase::Up);
    EXPECT_EQ(lifts, 1u);

    // Back in a window, at the recorded pace, it ends in the recorded state.
    WindowedGameOptions again = SmallHiddenWindow();
    again.replay = replayed.replay;
    again.seconds = 14.0f;
    sf::LogCapture log;
    EXPECT_EQ(RunWindow(again), static_cast<int>(WindowedGameStatus::Quit));
    EXPECT_TRUE(log.Contains("replay played out: state hash " + sf::HashText(recorded.stateHash),
                             sf::LogLevel::Info));
}

}  // namespace
