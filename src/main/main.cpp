#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Commands.h"
#include "app/RunOptions.h"
#include "app/WindowedGame.h"
#include "app/replay/ReplayFile.h"
#if defined(__EMSCRIPTEN__)
#include "main/BrowserPage.h"
#endif
#include "platform/core/Printable.h"
#include "platform/render/KeepLibrariesMapped.h"
#include "platform/render/LeakSuppressions.h"
#include "platform/resources/DataFolder.h"
#include "platform/services/ProfileFolder.h"

// Read by the leak checker of the sanitized build only; the windowed run keeps the desktop
// libraries mapped so that what they hold stays reachable.
extern "C" const char* __lsan_default_suppressions() {
    return sf::kLeakSuppressions;
}

namespace {

/// Whether a window could be seen. On a Linux desktop without a display server SDL would fall
/// back to an off-screen window that nobody sees and that never closes.
bool HasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
           std::getenv("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

/// The windowed run's options from the command line's.
WindowedGameOptions WindowedOptionsOf(const RunOptions& options, std::shared_ptr<Replay> replay) {
    WindowedGameOptions windowed;
    windowed.stage = options.stageGiven ? options.stage : 0;
    windowed.seed = options.seed;
    windowed.bot = options.bot;
    windowed.seconds = options.seconds;
    windowed.screenshotTimes = options.screenshotTimes;
    windowed.screenshotPrefix = options.screenshotPrefix;
    windowed.deterministic = options.deterministic;
    windowed.frameTime = options.frameTime;
    windowed.width = options.width;
    windowed.height = options.height;
    if (options.inputScript)
        windowed.inputScript = std::filesystem::path(*options.inputScript);
    windowed.gles = options.gles;
    windowed.ghost = !options.noGhost;
    windowed.recordPath = options.recordPath;
    windowed.replayPath = options.replayPath;
    // The player's own profile, unless one is named on purpose (a replay leaves it alone).
    const char* named = std::getenv(sf::ProfileFolder::kEnvironmentVariable);
    windowed.profileRequired = !replay && (options.profile || (named && *named));
    if (replay)
        windowed.profile = std::nullopt;
    else if (options.profile)
        windowed.profile = std::filesystem::path(*options.profile);
    else
        windowed.profile = sf::ProfileFolder::FromEnvironment();
    windowed.replay = std::move(replay);
    return windowed;
}

/// The standard run: the game in a window, from the title screen (or, with --stage, straight
/// into a match of that stage), played with touches, the mouse or the keyboard (arrows or WASD,
/// J/Space to attack, K/E for the skill). Without a window the headless run of the stage stands
/// in, unless an option asks for what only a window does.
int RunWindowOrHeadless(std::string_view program, const RunOptions& options,
                        const sf::DataFolder& data) {
    // A replay is checked before any window opens: a damaged one is never played.
    std::shared_ptr<Replay> replay;
    if (!options.replayPath.empty()) {
        replay = std::make_shared<Replay>();
        std::string error;
        if (!LoadReplay(options.replayPath, data.root(), *replay, error)) {
            std::cerr << "stillfire: " << sf::Printable(error) << "\n";
            return kExitError;
        }
    }
    const int stage = options.stageGiven ? options.stage : 1;
    const std::string what = replay ? std::string("the replay") : "stage " + std::to_string(stage);
    std::cout << "usage: " << program
              << " [--stage N] [--bot] ... | --headless --stage N | --simulate --stage N "
                 "--matches M (--help for more); "
              << (replay || options.stageGiven ? "playing " + what
                                               : std::string("opening the title screen"))
              << "\n";
    const auto noWindow = [&](const char* why) {
        std::cerr << "stillfire: " << options.windowOption << " needs a window, and " << why
                  << "\n";
        return kExitUsage;
    };
    if (!HasDisplay()) {
        if (!options.windowOption.empty())
            return noWindow("there is no display (DISPLAY or WAYLAND_DISPLAY)");
    } else {
        WindowedGameOptions windowed = WindowedOptionsOf(options, replay);
#if defined(__EMSCRIPTEN__)
        // In a browser page the frames go on after main returns, and the page hears the end.
        PlayInPage(windowed);
        return 0;
#endif
        bool firstFrame = true;
        windowed.onFrame = [&firstFrame](double) {
            if (std::exchange(firstFrame, false))
                sf::KeepLibrariesMapped();
        };
        switch (static_cast<WindowedGameStatus>(RunWindowedGame(windowed))) {
            case WindowedGameStatus::Quit:
                return 0;
            case WindowedGameStatus::NoWindow:
                if (!options.windowOption.empty())
                    return noWindow("none could be opened");
                break;
            case WindowedGameStatus::InputFailed:
                return kExitUsage;
            case WindowedGameStatus::LoadFailed:
            case WindowedGameStatus::ScreenshotFailed:
            case WindowedGameStatus::ServicesFailed:
            case WindowedGameStatus::ReplayFailed:
                return kExitError;
        }
    }
    std::cout << "no window could be opened: playing " << what << " headless\n";
    RunOptions first = options;
    first.stage = stage;
    return RunHeadless(first, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view program = argc > 0 ? std::string_view(argv[0]) : "stillfire";
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);

    std::string error;
    const std::optional<RunOptions> options = ParseRunOptions(args, error);
    if (!options) {
        std::cerr << "stillfire: " << error << "\n" << UsageText(program);
        return kExitUsage;
    }
    if (options->showHelp) {
        std::cout << UsageText(program);
        return 0;
    }
    std::optional<std::filesystem::path> given;
    if (options->dataFolder)
        given = *options->dataFolder;
    const sf::DataFolder::Location data =
        sf::DataFolder::Locate(given, argc > 0 ? argv[0] : nullptr);
    if (const std::string problem = data.Problem(); !problem.empty()) {
        std::cerr << "stillfire: " << problem << "\n";
        return kExitNoContent;
    }
    sf::DataFolder::SetDefault(data.folder);
    switch (options->mode) {
        case RunOptions::Mode::Headless:
            return RunHeadless(*options, std::cout, std::cerr);
        case RunOptions::Mode::Simulate:
            return RunSimulation(*options, std::cout, std::cerr);
        case RunOptions::Mode::Default:
            break;
    }
    return RunWindowOrHeadless(program, *options, data.folder);
}
