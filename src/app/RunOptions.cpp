/*
 * Turns the command line into a checked RunOptions, or into a message saying what was refused, and
 * writes the usage text. The table kOptions drives the parse: CheckBeforeParsing looks arguments
 * up in it, ReadOptions declares its entries to CLI11 and hands the resulting strings to their
 * readers, and CheckCombination uses its window-only marks. The passes run in that order, and the
 * first refusal ends the parse. The names given are collected apart from the values, in Given,
 * because a value equal to its default does not show whether it was typed.
 */
#include "app/RunOptions.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include <CLI/CLI.hpp>

namespace {

// Reads the whole of `text` as one number with from_chars, so the locale plays no part and neither
// leading blanks nor a leading '+' are taken. `out` may have changed even when this returns false
// ("12x" leaves 12 in it), so callers go by the return value alone.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // `ec` reports text that starts with no number and a number too large for T; `ptr == end`
    // refuses leftovers, such as the "px" of "540px".
    return ec == std::errc() && ptr == end;
}

/// An int option from `min` to `max`.
bool ReadInt(std::string_view name, std::string_view value, int min, int max, int& out,
             std::string& error) {
    // `out` is written before its range is tested, so `--threads 0` stores 0 and then fails. That
    // value goes no further, because ParseRunOptions drops the whole RunOptions after a failed
    // read.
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
    // from_chars also reads "nan" and "inf" into a double. The negated test `!(seconds >= 0.0)`
    // refuses NaN along with the negatives, where `seconds < 0.0` would let it by, and the upper
    // bound stops infinity.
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
        // With no comma left, `comma - start` is still far larger than the remaining text, and
        // substr stops at its end. For "1.5,3" the first item ends at 3, then start is 4 and the
        // rest, "3", is the last item.
        const std::string_view item = value.substr(start, comma - start);
        float t = 0;
        if (!ReadSeconds("--screenshot", item, true, t, error)) {
            error += " in '" + std::string(value) + "'";
            return false;
        }
        out.push_back(t);
        // Ending on the missing comma, not at the end of the text, makes a trailing comma an
        // error: "1,2," leaves an empty last item, which ParseNumber refuses. The times stay in
        // the order typed, repeats included.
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
    // The test for a missing 'x' must stay first: npos + 1 wraps to 0, so "540" would be read as
    // both width and height. In "540x960" x is 3 and the sides are "540" and "960"; in "540x960x2"
    // the height text is "960x2", which ParseNumber refuses.
    if (x == std::string_view::npos || !ParseNumber(value.substr(0, x), width) ||
        !ParseNumber(value.substr(x + 1), height) || width < lo || width > hi || height < lo ||
        height > hi) {
        error = "bad value for --size: '" + std::string(value) + "' (WIDTHxHEIGHT, each " +
                std::to_string(lo) + " to " + std::to_string(hi) + ")";
        return false;
    }
    return true;
}

/// What a command line names, besides the values read into RunOptions.
struct Given {
    std::vector<std::string_view> names;  ///< the options given, in the table's order

    bool operator()(std::string_view name) const {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

using ReadValue = bool (*)(std::string_view value, RunOptions& options, std::string& error);

/// One option: its names, whether it takes a value and how that is read (a flag's reader gets
/// an empty value), and whether it belongs to the windowed run only.
struct OptionRule {
    const char* name;  ///< "--help" also answers to "-h"
    bool takesValue;
    bool windowOnly;
    // Runs only when the option was given, and never with an empty value if takesValue is set.
    // Returning false ends the parse.
    ReadValue read;
};

// The order counts: values are read, and the first bad one reported, in this order and not the
// command line's. A new entry is parsed without further work, but the list of window-only names in
// CheckCombination's message and the lines of UsageText are typed by hand and need it too.
constexpr OptionRule kOptions[] = {
    {"--help", false, false,
     [](std::string_view, RunOptions& o, std::string&) { return o.showHelp = true; }},
    {"--headless", false, false,
     [](std::string_view, RunOptions& o, std::string&) {
         o.mode = RunOptions::Mode::Headless;
         return true;
     }},
    {"--simulate", false, false,
     [](std::string_view, RunOptions& o, std::string&) {
         o.mode = RunOptions::Mode::Simulate;
         return true;
     }},
    {"--stage", true, false,
     [](std::string_view v, RunOptions& o, std::string& e) {
         return o.stageGiven =
                    ReadInt("--stage", v, 1, std::numeric_limits<int>::max(), o.stage, e);
     }},
    {"--matches", true, false,
     [](std::string_view v, RunOptions& o, std::string& e) {
         return ReadInt("--matches", v, 1, RunOptions::kMaxMatches, o.matches, e);
     }},
    {"--threads", true, false,
     [](std::string_view v, RunOptions& o, std::string& e) {
         return ReadInt("--threads", v, 1, RunOptions::kMaxThreads, o.threads, e);
     }},
    {"--seed", true, false,
     [](std::string_view v, RunOptions& o, std::string& e) {
         // from_chars takes no minus sign for an unsigned type, so "-1" is refused rather than
         // wrapped to a huge seed. Whether the seeds of all the matches fit is left to
         // CheckCombination.
         if (ParseNumber(v, o.seed))
             return true;
         e = "bad value for --seed: '" + std::string(v) + "'";
         return false;
     }},
    {"--record", true, false,
     [](std::string_view v, RunOptions& o, std::string&) {
         o.recordPath = v;
         return true;
     }},
    {"--replay", true, false,
     [](std::string_view v, RunOptions& o, std::string&) {
         o.replayPath = v;
         return true;
     }},
    {"--list", false, false,
     [](std::string_view, RunOptions& o, std::string&) { return o.listMatches = true; }},
    {"--gles", false, true,
     [](std::string_view, RunOptions& o, std::string&) { return o.gles = true; }},
    {"--profile", true, false,
     [](std::string_view v, RunOptions& o, std::string&) {
         o.profile = std::string(v);
         return true;
     }},
    {"--data", true, false,
     [](std::string_view v, RunOptions& o, std::string&) {
         o.dataFolder = std::string(v);
         return true;
     }},
    {"--bot", false, true,
     [](std::string_view, RunOptions& o, std::string&) { return o.bot = true; }},
    {"--deterministic", false, true,
     [](std::string_view, RunOptions& o, std::string&) { return o.deterministic = true; }},
    {"--no-ghost", false, true,
     [](std::string_view, RunOptions& o, std::string&) { return o.noGhost = true; }},
    {"--seconds", true, true,
     [](std::string_view v, RunOptions& o, std::string& e) {
         return ReadSeconds("--seconds", v, false, o.seconds, e);
     }},
    {"--frame-time", true, true,
     [](std::string_view v, RunOptions& o, std::string& e) {
         double frame = 0;
         // NaN fails both comparisons and so is refused. The message spells the bounds out as
         // digits, as does UsageText, so a change of kMinFrameTime or kMaxFrameTime has to reach
         // both texts.
         if (ParseNumber(v, frame) && frame >= RunOptions::kMinFrameTime &&
             frame <= RunOptions::kMaxFrameTime) {
             o.frameTime = static_cast<float>(frame);
             return true;
         }
         e = "bad value for --frame-time: '" + std::string(v) + "' (0.001 to 0.25 seconds)";
         return false;
     }},
    {"--screenshot", true, true,
     [](std::string_view v, RunOptions& o, std::string& e) {
         return ReadTimes(v, o.screenshotTimes, e);
     }},
    {"--screenshot-prefix", true, true,
     [](std::string_view v, RunOptions& o, std::string&) {
         o.screenshotPrefix = v;
         return true;
     }},
    {"--size", true, true,
     [](std::string_view v, RunOptions& o, std::string& e) {
         return o.sizeGiven = ReadSize(v, o.width, o.height, e);
     }},
    {"--input", true, true,
     [](std::string_view v, RunOptions& o, std::string&) {
         o.inputScript = std::string(v);
         return true;
     }},
};

// Wants the bare name, with any "=value" cut off, and returns null for a name that is not in the
// table.
const OptionRule* FindRule(std::string_view name) {
    for (const OptionRule& rule : kOptions)
        if (name == rule.name || (name == "-h" && std::string_view(rule.name) == "--help"))
            return &rule;
    return nullptr;
}

/// What CLI11 lets through and we do not: a value given to a flag with '=' ("--bot=yes",
/// "--help=true"), an empty one given to an option that takes one ("--stage=", which CLI11
/// would fill with the next argument), and "--", which ends an option's values there and the
/// options elsewhere (the game takes no arguments besides its options).
bool CheckBeforeParsing(std::span<const std::string_view> args, std::string& error) {
    for (const std::string_view arg : args) {
        if (arg == "--") {
            error = "unknown argument '--'";
            return false;
        }
        const size_t eq = arg.find('=');
        // An argument without a dash in front may be an option's value, such as a folder called
        // "a=b", and is left alone.
        if (!arg.starts_with("-") || eq == std::string_view::npos)
            continue;
        const std::string_view name = arg.substr(0, eq);
        // An unknown name such as "--foo=1" passes this check; CLI11 hands it back as an extra,
        // and ReadOptions refuses it there.
        const OptionRule* rule = FindRule(name);
        if (rule && !rule->takesValue) {
            error = std::string(rule->name) + " takes no value";
            return false;
        }
        if (rule && eq + 1 == arg.size()) {
            error = "missing value for " + std::string(name);
            return false;
        }
    }
    return true;
}

/// Reads the options with CLI11, each once, each value through its rule. Sets `windowOption`.
bool ReadOptions(std::span<const std::string_view> args, RunOptions& options, Given& given,
                 std::string& error) {
    if (!CheckBeforeParsing(args, error))
        return false;
    CLI::App app;
    app.set_help_flag();  // --help is ours, and prints our own text
    app.allow_extras();   // unknown arguments are named by us, one line
    std::vector<CLI::Option*> parsed;
    // Options are declared in table order, so parsed[i] belongs to kOptions[i], and the loops
    // below depend on that. No variables are bound to them: the results stay in `app` as strings
    // until the readers run.
    for (const OptionRule& rule : kOptions) {
        CLI::Option* option =
            rule.takesValue
                ? app.add_option(rule.name)
                      // A value is never taken from an argument that is an option itself
                      // ("--profile --data DIR" gives --profile none).
                      ->expected(0, 1)
                      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                : app.add_flag(rule.name == std::string_view("--help") ? "-h,--help" : rule.name);
        parsed.push_back(option);
    }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    // Stray words end up here too, since no positional argument is declared: `--bot 3` gives
    // "unknown argument '3'".
    if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
        error = "unknown argument '" + extra.front() + "'";
        return false;
    }
    // Every option counts once: a second one is refused rather than one of them winning.
    for (size_t i = 0; i < parsed.size(); ++i) {
        // TakeAll keeps the results of all uses, so `--seed 1 --seed 2` counts 2 here and gets
        // this message instead of an exception from CLI11.
        if (parsed[i]->count() > 1) {
            error = std::string(kOptions[i].name) + " is given twice";
            return false;
        }
        if (parsed[i]->count() == 1)
            given.names.push_back(kOptions[i].name);
    }
    for (size_t i = 0; i < parsed.size(); ++i) {
        const OptionRule& rule = kOptions[i];
        if (parsed[i]->count() == 0)
            continue;
        std::string_view value;
        if (rule.takesValue) {
            const std::vector<std::string>& results = parsed[i]->results();
            // An option named without a value still counts as given, with an empty result:
            // `--profile --data DIR` ends here with "missing value for --profile".
            // CheckCombination can therefore take an empty replay or record path to mean that the
            // option was not given.
            if (results.empty() || results.front().empty()) {
                error = "missing value for " + std::string(rule.name);
                return false;
            }
            // A view of a string that `app` owns. `app` goes when this function returns, so a
            // reader that keeps the text must store a copy.
            value = results.front();
        }
        if (!rule.read(value, options, error))
            return false;
        // Keeps the first one in table order: `--size 540x960 --bot` gives "--bot". --gles counts
        // here, unlike in `windowOptions` in CheckCombination.
        if (rule.windowOnly && options.windowOption.empty())
            options.windowOption = rule.name;
    }
    // `mode` holds one value, and the reader of --simulate runs after that of --headless, so with
    // both flags it would say Simulate whatever their order on the command line. Only the
    // collected names still show the clash.
    if (given("--headless") && given("--simulate")) {
        error = "--headless and --simulate exclude each other";
        return false;
    }
    return true;
}

/// Options that go together, or not.
bool CheckCombination(const RunOptions& options, const Given& given, std::string& error) {
    // `--replay FILE` alone leaves the mode at Default, so a replay counts as a windowed run
    // unless --headless is given too.
    const bool windowed = options.mode == RunOptions::Mode::Default;
    const bool simulate = options.mode == RunOptions::Mode::Simulate;
    const bool replay = !options.replayPath.empty();
    const bool record = !options.recordPath.empty();
    // --gles has a line of its own.
    const bool windowOptions = std::any_of(std::begin(kOptions), std::end(kOptions), [&](auto& r) {
        return r.windowOnly && r.name != std::string_view("--gles") && given(r.name);
    });
    // One chain, so the first rule that applies gives the only message. `--headless --bot` stops
    // at the first; `--headless --replay FILE` needs no --stage; `--simulate --stage 3` gets as
    // far as "missing --matches". The seed rule subtracts from the maximum because an addition
    // could itself wrap: with --matches 2 the offset is 1, so seed 18446744073709551614 passes and
    // 18446744073709551615 is refused. In a simulation --matches has been read as at least 1 by
    // then, so the offset does not go below 0.
    if (!windowed && windowOptions)
        error =
            "--bot, --seconds, --screenshot, --screenshot-prefix, --size, --deterministic, "
            "--frame-time, --input and --no-ghost belong to the windowed run";
    else if (given("--frame-time") && !options.deterministic)
        error = "--frame-time needs --deterministic";
    // An input script may ask for pictures of its own (its "screenshot" lines).
    else if (given("--screenshot-prefix") && options.screenshotTimes.empty() &&
             !options.inputScript)
        error = "--screenshot-prefix needs --screenshot or --input";
    else if (simulate && (replay || record))
        error = "--record and --replay take one match: the window's or --headless";
    else if (replay && record)
        error = "--record and --replay exclude each other";
    else if (replay && (given("--stage") || given("--seed")))
        error = "--stage and --seed come from the replay";
    else if (replay && options.bot)
        error = "--bot does not go with --replay: the replay steers";
    else if (replay && options.profile)
        error = "--profile does not go with --replay: a replay leaves the profile alone";
    else if (!windowed && options.gles)
        error = "--gles belongs to the windowed run";
    else if (!simulate && (given("--matches") || given("--threads") || options.listMatches))
        error = "--matches, --threads and --list belong to --simulate";
    else if (!windowed && !options.stageGiven && !replay)
        error = "missing --stage";
    else if (simulate && options.profile)
        error = "--profile belongs to the windowed and headless runs";
    else if (simulate && !given("--matches"))
        error = "missing --matches";
    // Match i plays seed + i: the last seed must not wrap around to 0.
    else if (const auto lastOffset = static_cast<uint64_t>(options.matches - 1);
             options.seed > std::numeric_limits<uint64_t>::max() - lastOffset)
        error = "--seed " + std::to_string(options.seed) + " with --matches " +
                std::to_string(options.matches) + " runs past the largest seed, " +
                std::to_string(std::numeric_limits<uint64_t>::max());
    // The rules report only through `error`, so an empty string means that none applied. It has to
    // be empty on entry as well.
    return error.empty();
}

}  // namespace

std::optional<RunOptions> ParseRunOptions(std::span<const std::string_view> args,
                                          std::string& error) {
    RunOptions options;
    Given given;
    if (!ReadOptions(args, options, given, error))
        return std::nullopt;
    // Help skips only the combination rules: `--headless --help` passes without a stage, while
    // `--help --stage 0` has already been refused for its value.
    if (options.showHelp)
        return options;
    if (!CheckCombination(options, given, error))
        return std::nullopt;
    return options;
}

std::string UsageText(std::string_view program) {
    const std::string p(program);
    // The first form's continuation lines are indented by seven blanks, the width of "usage: ",
    // plus one for each character of the program's name: 11 for a name of 4. The limits for window
    // sides, matches and threads follow the constants in RunOptions; the frame-time range, the
    // largest seed and the defaults are typed in and must be changed along with the code.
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
           "stage 1, or the --stage given, headless, and the window's options are an error).\n"
           "  --stage N    stage number (1 and up); in a window: straight into a match of it;\n"
           "               a stage the player's own profile has not unlocked is played\n"
           "               without saving (with --profile DIR, on that profile, saved)\n"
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
           "Each option may be given once; flags take no value. Exit status: 0 won (or a window\n"
           "closed), 1 lost, 2 bad command line or input script, 3 broken content, a refused\n"
           "replay or no result, 4 no content folder, 5 played but the profile could not be\n"
           "saved.\n";
}
