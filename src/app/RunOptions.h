#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// What the executable was asked to do.
struct RunOptions {
    static constexpr int kMaxMatches = 100000;  ///< --matches at most
    static constexpr int kMaxThreads = 64;      ///< --threads at most

    enum class Mode {
        Default,   ///< no mode given: the standard run
        Headless,  ///< one match played by the bot, one line per phase
        Simulate,  ///< many matches of one stage, balance figures
    };

    static constexpr float kMaxSeconds = 86400.0f;  ///< --seconds and screenshot times at most
    static constexpr int kMinWindowSide = 64;       ///< --size, each side
    static constexpr int kMaxWindowSide = 8192;

    Mode mode = Mode::Default;
    int stage = 1;  ///< stage number
    /// --stage given: the windowed run goes straight into that stage's match (else it starts
    /// at the title).
    bool stageGiven = false;
    int matches = 1;           ///< matches of a simulation
    int threads = 1;           ///< worker threads of a simulation, one engine world each
    uint64_t seed = 1;         ///< first seed; match i of a simulation uses seed + i
    bool listMatches = false;  ///< --list: a simulation also prints one line per match
    /// --record FILE: the match (in a window, each match in turn) is written there as a replay.
    std::string recordPath;
    std::string replayPath;  ///< --replay FILE: plays that replay (in a window, or headless)
    bool showHelp = false;   ///< --help: print the usage and stop
    bool gles = false;       ///< --gles: the window asks for an OpenGL ES 3.0 context
    /// --profile DIR: the folder of the player's profile. A headless run touches a profile
    /// only when given one; the windowed run defaults to the user's data folder.
    std::optional<std::string> profile;
    /// --data DIR: the content folder (else it is looked for, see sf::DataFolder::Locate).
    std::optional<std::string> dataFolder;
    /// The first option given that only a window can follow (--bot, --input, --gles, ...), or
    /// empty: a run without a display refuses it rather than play on without it.
    std::string windowOption;

    // The windowed run.
    bool bot = false;      ///< --bot: the bot plays the player's runner
    float seconds = 0.0f;  ///< --seconds S: the run ends after S seconds of game time (0: never)
    /// --screenshot T1,T2,...: game times at which the picture is saved, in the order given.
    std::vector<float> screenshotTimes;
    std::string screenshotPrefix = "/tmp/stillfire_shot";  ///< --screenshot-prefix P
    int width = 540;  ///< --size WxH: the window in screen units
    int height = 960;
    bool sizeGiven = false;
    /// --deterministic: fixed frame steps of 1/60 s and a clock that stands still.
    bool deterministic = false;
    /// --frame-time S: with --deterministic, the length of each frame step, seconds.
    float frameTime = 1.0f / 60.0f;
    static constexpr double kMinFrameTime = 0.001;  ///< --frame-time at least
    static constexpr double kMaxFrameTime = 0.25;   ///< and at most (4 frames a second)
    /// --input FILE: scripted touches, clicks and keys at given times (ScriptedInputSource).
    std::optional<std::string> inputScript;
    /// --no-ghost: no ghost of the stage's fastest clear in this run's matches.
    bool noGhost = false;
};

/// Reads the arguments after the program name (with CLI11). Returns none and sets `error` to
/// one line on a bad argument: an unknown one, a missing value, a value given to a flag, a value
/// out of its range, an option given twice, an option of another run, or seeds of a simulation
/// that would run past the largest seed.
std::optional<RunOptions> ParseRunOptions(std::span<const std::string_view> args,
                                          std::string& error);

/// The usage text, one option per line.
std::string UsageText(std::string_view program);
