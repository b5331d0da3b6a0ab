#include "app/RunOptions.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

/// An int option from `min` to `max`.
bool ReadInt(std::string_view name, std::string_view value, int min, int max, int& out,
             std::string& error) {
    if (!ParseNumber(value, out) || out < min || out > max) {
        error = "bad value for " + std::string(name) + ": '" + std::string(value) + "' (" +
                std::to_string(min) + " to " + std::to_string(max) + ")";
        return false;
    }
    return true;
}

/// Seconds of game time from 0 to kMaxSeconds.
bool ReadSeconds(std::string_view name, std::string_view value, bool allowZero, float& out,
                 std::string& error) {
    double seconds = 0;
    if (!ParseNumber(value, seconds) || !(seconds >= 0.0) || (!allowZero && seconds == 0.0) ||
        seconds > RunOptions::kMaxSeconds) {
        error = "bad value for " + std::string(name) + ": '" + std::string(value) + "' (" +
                (allowZero ? "0" : "above 0") + " to " +
                std::to_string(static_cast<int>(RunOptions::kMaxSeconds)) + " seconds)";
        return false;
    }
    out = static_cast<float>(seconds);
    return true;
}

/// "T1,T2,...": one or more times.
bool ReadTimes(std::string_view value, std::vector<float>& out, std::string& error) {
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = value.find(',', start);
        const std::string_view item = value.substr(start, comma - start);
        float t = 0;
        if (!ReadSeconds("--screenshot", item, true, t, error)) {
            error += " in '" + std::string(value) + "'";
            return false;
        }
        out.push_back(t);
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
    }
}

/// "WxH".
bool ReadSize(std::string_view value, int& width, int& height, std::string& error) {
    const size_t x = value.find('x');
    const int lo = RunOptions::kMinWindowSide;
    const int hi = RunOptions::kMaxWindowSide;
    if (x == std::string_view::npos || !ParseNumber(value.substr(0, x), width) ||
        !ParseNumber(value.substr(x + 1), height) || width < lo || width > hi || height < lo ||
        height > hi) {
        error = "bad value for --size: '" + std::string(value) + "' (WIDTHxHEIGHT, each " +
                std::to_string(lo) + " to " + std::to_string(hi) + ")";
        return false;
    }
    return true;
}

}  // namespace

std::optional<RunOptions> ParseRunOptions(std::span<const std::string_view> args,
                                          std::string& error) {
    RunOptions options;
    bool& stageGiven = options.stageGiven;
    bool matchesGiven = false;
    bool prefixGiven = false;
    bool windowOnly = false;  // an option of the windowed run was given
    bool threadsGiven = false;
    bool seedGiven = false;
    bool frameTimeGiven = false;
    // Every option counts once: a second one is refused rather than one of them winning.
    std::vector<std::string_view> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool inlineValue = false;
        if (arg.starts_with("--")) {
            if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        const std::string_view name = arg == "-h" ? "--help" : arg;
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            error = std::string(name) + " is given twice";
            return std::nullopt;
        }
        seen.push_back(name);
        auto needValue = [&]() -> bool {
            if (inlineValue)
                return true;
            if (i + 1 >= args.size()) {
                error = "missing value for " + std::string(arg);
                return false;
            }
            value = args[++i];
            return true;
        };
        auto setMode = [&](RunOptions::Mode mode) -> bool {
            if (inlineValue) {
                error = std::string(arg) + " takes no value";
                return false;
            }
            if (options.mode != RunOptions::Mode::Default && options.mode != mode) {
                error = "--headless and --simulate exclude each other";
                return false;
            }
            options.mode = mode;
            return true;
        };

        if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "--headless") {
            if (!setMode(RunOptions::Mode::Headless))
                return std::nullopt;
        } else if (arg == "--simulate") {
            if (!setMode(RunOptions::Mode::Simulate))
                return std::nullopt;
        } else if (arg == "--stage") {
            if (!needValue() ||
                !ReadInt(arg, value, 1, std::numeric_limits<int>::max(), options.stage, error))
                return std::nullopt;
            stageGiven = true;
        } else if (arg == "--matches") {
            if (!needValue() ||
                !ReadInt(arg, value, 1, RunOptions::kMaxMatches, options.matches, error))
                return std::nullopt;
            matchesGiven = true;
        } else if (arg == "--threads") {
            if (!needValue() ||
                !ReadInt(arg, value, 1, RunOptions::kMaxThreads, options.threads, error))
                return std::nullopt;
            threadsGiven = true;
        } else if (arg == "--seed") {
            if (!needValue() || !ParseNumber(value, options.seed)) {
                error = "bad value for --seed: '" + std::string(value) + "'";
                return std::nullopt;
            }
            seedGiven = true;
        } else if (arg == "--record" || arg == "--replay") {
            if (!needValue())
                return std::nullopt;
            if (value.empty()) {
                error = "missing value for " + std::string(arg);
                return std::nullopt;
            }
            (arg == "--record" ? options.recordPath : options.replayPath) = value;
        } else if (arg == "--list") {
            if (inlineValue) {
                error = "--list takes no value";
                return std::nullopt;
            }
            options.listMatches = true;
        } else if (arg == "--gles") {
            if (inlineValue) {
                error = "--gles takes no value";
                return std::nullopt;
            }
            options.gles = true;
        } else if (arg == "--profile") {
            if (!needValue())
                return std::nullopt;
            if (value.empty()) {
                error = "bad value for --profile: ''";
                return std::nullopt;
            }
            options.profile = std::string(value);
        } else if (arg == "--bot" || arg == "--deterministic" || arg == "--no-ghost") {
            if (inlineValue) {
                error = std::string(arg) + " takes no value";
                return std::nullopt;
            }
            (arg == "--bot"             ? options.bot
             : arg == "--deterministic" ? options.deterministic
                                        : options.noGhost) = true;
            windowOnly = true;
        } else if (arg == "--seconds") {
            if (!needValue() || !ReadSeconds(arg, value, false, options.seconds, error))
                return std::nullopt;
            windowOnly = true;
        } else if (arg == "--frame-time") {
            double frame = 0;
            if (!needValue())
                return std::nullopt;
            if (!ParseNumber(value, frame) || !(frame >= RunOptions::kMinFrameTime) ||
                !(frame <= RunOptions::kMaxFrameTime)) {
                error = "bad value for --frame-time: '" + std::string(value) +
                        "' (0.001 to 0.25 seconds)";
                return std::nullopt;
            }
            options.frameTime = static_cast<float>(frame);
            frameTimeGiven = true;
            windowOnly = true;
        } else if (arg == "--screenshot") {
            if (!needValue() || !ReadTimes(value, options.screenshotTimes, error))
                return std::nullopt;
            windowOnly = true;
        } else if (arg == "--screenshot-prefix") {
            if (!needValue())
                return std::nullopt;
            if (value.empty()) {
                error = "bad value for --screenshot-prefix: ''";
                return std::nullopt;
            }
            options.screenshotPrefix = std::string(value);
            prefixGiven = true;
            windowOnly = true;
        } else if (arg == "--size") {
            if (!needValue() || !ReadSize(value, options.width, options.height, error))
                return std::nullopt;
            options.sizeGiven = true;
            windowOnly = true;
        } else if (arg == "--input") {
            if (!needValue())
                return std::nullopt;
            if (value.empty()) {
                error = "bad value for --input: ''";
                return std::nullopt;
            }
            options.inputScript = std::string(value);
            windowOnly = true;
        } else if (arg == "--data") {
            // The data folder reads it from the command line itself.
            if (!needValue())
                return std::nullopt;
        } else {
            error = "unknown argument '" + std::string(args[i]) + "'";
            return std::nullopt;
        }
    }

    if (options.showHelp)
        return options;
    if (options.mode != RunOptions::Mode::Default && windowOnly) {
        error =
            "--bot, --seconds, --screenshot, --screenshot-prefix, --size, --deterministic, "
            "--frame-time, --input and --no-ghost belong to the windowed run";
        return std::nullopt;
    }
    if (frameTimeGiven && !options.deterministic) {
        error = "--frame-time needs --deterministic";
        return std::nullopt;
    }
    // An input script may ask for pictures of its own (its "screenshot" lines).
    if (prefixGiven && options.screenshotTimes.empty() && !options.inputScript) {
        error = "--screenshot-prefix needs --screenshot or --input";
        return std::nullopt;
    }
    if (options.mode == RunOptions::Mode::Simulate &&
        (!options.replayPath.empty() || !options.recordPath.empty())) {
        error = "--record and --replay take one match: the window's or --headless";
        return std::nullopt;
    }
    if (!options.replayPath.empty() && !options.recordPath.empty()) {
        error = "--record and --replay exclude each other";
        return std::nullopt;
    }
    if (!options.replayPath.empty() && (stageGiven || seedGiven)) {
        error = "--stage and --seed come from the replay";
        return std::nullopt;
    }
    if (!options.replayPath.empty() && options.bot) {
        error = "--bot does not go with --replay: the replay steers";
        return std::nullopt;
    }
    if (!options.replayPath.empty() && options.profile) {
        error = "--profile does not go with --replay: a replay leaves the profile alone";
        return std::nullopt;
    }
    if (options.mode != RunOptions::Mode::Default && options.gles) {
        error = "--gles belongs to the windowed run";
        return std::nullopt;
    }
    if (options.mode != RunOptions::Mode::Simulate &&
        (matchesGiven || threadsGiven || options.listMatches)) {
        error = "--matches, --threads and --list belong to --simulate";
        return std::nullopt;
    }
    if (options.mode != RunOptions::Mode::Default && !stageGiven && options.replayPath.empty()) {
        error = "missing --stage";
        return std::nullopt;
    }
    if (options.mode == RunOptions::Mode::Simulate && options.profile) {
        error = "--profile belongs to the windowed and headless runs";
        return std::nullopt;
    }
    if (options.mode == RunOptions::Mode::Simulate && !matchesGiven) {
        error = "missing --matches";
        return std::nullopt;
    }
    // Match i plays seed + i: the last seed must not wrap around to 0.
    const auto lastOffset = static_cast<uint64_t>(options.matches - 1);
    if (options.seed > std::numeric_limits<uint64_t>::max() - lastOffset) {
        error = "--seed " + std::to_string(options.seed) + " with --matches " +
                std::to_string(options.matches) + " runs past the largest seed, " +
                std::to_string(std::numeric_limits<uint64_t>::max());
        return std::nullopt;
    }
    return options;
}

std::string UsageText(std::string_view program) {
    const std::string p(program);
    return "usage: " + p + " [--stage N] [--bot] [--gles] [--seconds S] [--screenshot T1,T2,...\n" +
           "       " + std::string(p.size(), ' ') +
           "  [--screenshot-prefix P]] [--size WxH] [--deterministic [--frame-time S]]\n"
           "       " +
           std::string(p.size(), ' ') + "  [--input FILE] [--no-ghost]\n" + "       " +
           std::string(p.size(), ' ') +
           "  [--seed S] [--record FILE] [--profile DIR] [--data DIR]\n" + "       " + p +
           " --headless --stage N [--seed S] [--record FILE] [--profile DIR] [--data DIR]\n" +
           "       " + p + " --replay FILE [--headless] [--data DIR]\n" +  //
           "       " + p + " --simulate --stage N --matches M [--threads T] [--seed S] [--list]\n" +
           "With no mode the game opens a window at the title screen (without a display it plays\n"
           "stage 1, or the --stage given, headless).\n"
           "  --stage N    stage number (1 and up); in a window: straight into a match of it\n"
           "  --bot        in a window: the bot plays the player's runner\n"
           "  --seconds S  in a window: end the run after S seconds of game time\n"
           "  --screenshot T1,T2,...\n"
           "               in a window: save the picture at these game times (seconds) as\n"
           "               P_<milliseconds>.png\n"
           "  --screenshot-prefix P\n"
           "               the pictures' path before _<milliseconds>.png, or before _NAME.png\n"
           "               for the input script's pictures (default /tmp/stillfire_shot)\n"
           "  --size WxH   the window's size (default 540x960, portrait; each side " +
           std::to_string(RunOptions::kMinWindowSide) + " to " +
           std::to_string(RunOptions::kMaxWindowSide) + ")\n" +
           "  --deterministic\n"
           "               fixed frames of 1/60 s and a still clock, so a run repeats\n"
           "  --frame-time S\n"
           "               with --deterministic: frames of S seconds instead (0.001 to 0.25;\n"
           "               0.05 draws a third of the frames; physics steps 0.02 s as ever)\n"
           "  --input FILE touches, clicks and keys at given times from a script file (one event\n"
           "               a line: '1.5 pointer down 270 480', '1.6 pointer up 270 480', ...;\n"
           "               times are seconds from the start or from the end of the last\n"
           "               'wait shown|hidden NODE' line; 'screenshot NAME' lines save\n"
           "               P_NAME.png; see docs/runs.md)\n"
           "  --headless   play one match with the bot, one line per phase, the result and the\n"
           "               final state hash; exit 0 when won, 1 when lost\n"
           "  --simulate   play M matches with the bot and print balance figures\n"
           "  --matches M  matches to simulate (1 to " +
           std::to_string(RunOptions::kMaxMatches) + ")\n" +
           "  --threads T  worker threads, one game world each (1 to " +
           std::to_string(RunOptions::kMaxThreads) + ", default 1)\n" +
           "  --seed S     seed of the first match (0 to 18446744073709551615, default 1);\n"
           "               match i uses S + i, which must not pass the largest seed\n"
           "  --list       with --simulate: one line per match (seed, result, time, survivors,\n"
           "               state hash)\n"
           "  --gles       windowed run: draw through OpenGL ES 3.0, as on phones\n"
           "  --no-ghost   windowed run: no ghost of the stage's fastest clear in its matches\n"
           "               (the lobby's options turn it off for good)\n"
           "  --record FILE\n"
           "               write the match to FILE as a replay, from the moment its course\n"
           "               comes in (a window writes each match in turn: the file holds the\n"
           "               last one); see docs/replays.md\n"
           "  --replay FILE\n"
           "               play a recorded match again, in a window or with --headless; the\n"
           "               profile is left alone; exit 3 when the file is damaged, of another\n"
           "               version or content, or plays to another end than recorded\n"
           "  --data DIR   content folder (default: found near the program); exit 4 if not there\n"
           "  --profile DIR\n"
           "               folder of the saved profile; a headless run keeps one only with it\n"
           "               (the windowed run: $STILLFIRE_PROFILE, else $XDG_DATA_HOME/stillfire\n"
           "               or ~/.local/share/stillfire; see docs/services.md); the windowed\n"
           "               run keeps the last match and each stage's fastest clear in its\n"
           "               replays/ folder; one run at a time writes a profile (another\n"
           "               waits 5 s, then plays without saving)\n"
           "Each option may be given once. Exit status: 0 won (or a window closed), 1 lost,\n"
           "2 bad command line or input script, 3 broken content, a refused replay or no\n"
           "result, 4 no content folder, 5 played but the profile could not be saved.\n";
}
