#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// What the executable was asked to do.
struct RunOptions {
    static constexpr int kMaxMatches = 100000;  ///< --matches at most
    static constexpr int kMaxThreads = 64;      ///< --threads at most

    enum class Mode {
        Default,   ///< no mode given: the standard run
        Headless,  ///< one match played by the bot, one line per phase
        Simulate,  ///< many matches of one stage, balance figures
    };

    Mode mode = Mode::Default;
    int stage = 1;             ///< stage number
    int matches = 1;           ///< matches of a simulation
    int threads = 1;           ///< worker threads of a simulation, one engine world each
    uint64_t seed = 1;         ///< first seed; match i of a simulation uses seed + i
    bool listMatches = false;  ///< --list: a simulation also prints one line per match
    std::string recordPath;    ///< --record FILE: the match is written there as a replay
    std::string replayPath;    ///< --replay FILE: plays that replay (in a window, or headless)
    bool showHelp = false;     ///< --help: print the usage and stop
    bool gles = false;         ///< --gles: the window asks for an OpenGL ES 3.0 context
    /// --profile DIR: the folder of the player's profile. A headless run touches a profile
    /// only when given one; the windowed run defaults to the user's data folder.
    std::optional<std::string> profile;
};

/// Reads the arguments after the program name. Returns none and sets `error` on a bad
/// argument: an unknown one, a value out of its range, an option given twice, or seeds of a
/// simulation that would run past the largest seed. `--data <dir>` (the content folder) is
/// accepted and left to the data folder.
std::optional<RunOptions> ParseRunOptions(std::span<const std::string_view> args,
                                          std::string& error);

/// The usage text, one option per line.
std::string UsageText(std::string_view program);
