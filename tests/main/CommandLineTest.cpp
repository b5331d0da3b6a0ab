// The executable's command line, as a user types it: what each case prints first and the exit
// status it ends with. Every case runs without a display, as CI and a terminal over ssh do.

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace {

constexpr int kWonOrLost = -1;  ///< a match was played: 0 or 1

struct CommandLineCase {
    const char* args;  ///< after the program; DATA stands for the shipped content folder
    int status;        ///< the exit status, or kWonOrLost
    const char* line;  ///< how the first line on standard error starts (none: "")
};

std::string WithData(std::string args) {
    for (size_t at; (at = args.find("DATA")) != std::string::npos;)
        args.replace(at, 4, STILLFIRE_DATA_DIR);
    return args;
}

sftest::ProgramRun RunStillfire(const std::string& args) {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("stillfire-command-line-" + std::to_string(::getpid()));
    return sftest::RunProgram(
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") +
            STILLFIRE_EXECUTABLE + "' " + WithData(args),
        scratch);
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(CommandLine, EachCaseEndsWithItsStatusAndOneLineSayingWhy) {
    const CommandLineCase cases[] = {
        // Good command lines.
        {"--help", 0, ""},
        {"-h", 0, ""},
        {"--headless --stage=1 --seed 3 --data=DATA", kWonOrLost, ""},
        // Without a display the window's run of a stage is played headless...
        {"--stage 1 --seed 3 --data DATA", kWonOrLost, ""},
        // ... unless an option asks for what only a window does.
        {"--input /nonexistent/steps.txt --data DATA", 2,
         "stillfire: --input needs a window, and there is no display"},
        {"--stage 2 --bot --data DATA", 2, "stillfire: --bot needs a window"},
        {"--gles --data DATA", 2, "stillfire: --gles needs a window"},
        // Flags take no value, whichever it is.
        {"--help=yes", 2, "stillfire: --help takes no value"},
        {"--headless=1 --stage 1", 2, "stillfire: --headless takes no value"},
        {"--bot=true", 2, "stillfire: --bot takes no value"},
        // Values, and their ranges.
        {"--headless --stage", 2, "stillfire: missing value for --stage"},
        {"--headless --stage=", 2, "stillfire: missing value for --stage"},
        {"--headless --stage ''", 2, "stillfire: missing value for --stage"},
        {"--headless --stage 0", 2, "stillfire: bad value for --stage: '0' (1 to 2147483647)"},
        {"--headless --stage 2x", 2, "stillfire: bad value for --stage: '2x'"},
        {"--simulate --stage 1 --matches 100001", 2,
         "stillfire: bad value for --matches: '100001' (1 to 100000)"},
        {"--simulate --stage 1 --matches 2 --threads 65", 2,
         "stillfire: bad value for --threads: '65' (1 to 64)"},
        {"--headless --stage 1 --seed -3", 2, "stillfire: bad value for --seed: '-3'"},
        {"--size 10x960", 2, "stillfire: bad value for --size: '10x960'"},
        {"--deterministic --frame-time 0.3", 2, "stillfire: bad value for --frame-time: '0.3'"},
        // An option that is itself the next argument is no value.
        {"--headless --stage 1 --profile --seed 3", 2, "stillfire: missing value for --profile"},
        // Every option once, --data included, and read by the parser alone.
        {"--headless --stage 1 --stage 2", 2, "stillfire: --stage is given twice"},
        {"-h --help", 2, "stillfire: --help is given twice"},
        {"--profile --data --data=DATA --headless --stage 1", 2,
         "stillfire: --data is given twice"},
        // Unknown ones.
        {"--fast", 2, "stillfire: unknown argument '--fast'"},
        {"stage1", 2, "stillfire: unknown argument 'stage1'"},
        {"--Stage 1", 2, "stillfire: unknown argument '--Stage'"},
        {"--headless --stage 1 -- --seed 3", 2, "stillfire: unknown argument '--'"},
        // Options that do not go together.
        {"--headless --stage 1 --gles", 2, "stillfire: --gles belongs to the windowed run"},
        {"--headless --simulate --stage 1", 2,
         "stillfire: --headless and --simulate exclude each other"},
        // A content folder that is not there, and a replay that cannot be read.
        {"--headless --stage 1 --data /nonexistent/data", 4,
         "stillfire: the content folder given with --data is not there: /nonexistent/data"},
        {"--replay /nonexistent/match.sfr --data DATA", 3, "stillfire: "},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.args);
        const sftest::ProgramRun run = RunStillfire(c.args);
        if (c.status == kWonOrLost) {
            EXPECT_TRUE(run.status == 0 || run.status == 1) << run.status << "\n" << run.err;
        } else {
            EXPECT_EQ(run.status, c.status) << run.err;
        }
        if (c.status == 0) {
            EXPECT_TRUE(run.out.starts_with("usage: ")) << run.out;
        }
        if (*c.line) {
            EXPECT_TRUE(FirstLine(run.err).starts_with(c.line)) << run.err;
        }
        // A bad command line is its line and the usage; anything else that fails, one line.
        const bool withUsage = run.err.find("\nusage: ") != std::string::npos;
        if (c.status >= 2 && !(c.status == 2 && withUsage)) {
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        }
    }
}

}  // namespace
