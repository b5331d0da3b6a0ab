#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sftest {

/// What a program run through the shell printed and how it ended.
struct ProgramRun {
    int status = -1;  ///< the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

/// Runs `command` (a shell command line, quoted by the caller) with its output in files beside
/// `scratch`, which are removed again.
inline ProgramRun RunProgram(const std::string& command, const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch.string() + ".out";
    const std::filesystem::path err = scratch.string() + ".err";
    const std::string line =
        command + " </dev/null >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(line.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    const auto slurp = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    run.out = slurp(out);
    run.err = slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

}  // namespace sftest
