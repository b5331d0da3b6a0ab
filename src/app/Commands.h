#pragma once
#include <iosfwd>

#include "app/RunOptions.h"

/// Exit statuses of the executable.
enum ExitStatus : int {
    kExitWon = 0,
    kExitLost = 1,
    kExitUsage = 2,
    kExitError = 3,      ///< the match could not be played (missing content, no result)
    kExitNoContent = 4,  ///< no content folder: none found, or --data names none
    kExitNotSaved = 5,   ///< played to a result, but the profile could not be saved
};

/// Plays one match of `options.stage` with the bot and writes one line per phase to `out`
/// (errors to `err`). Returns kExitWon or kExitLost, kExitNotSaved when the profile named
/// could not be saved after it, or kExitError.
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

/// Plays `options.matches` matches and writes the balance figures to `out`. Returns 0, or
/// kExitError when the stage cannot be played.
int RunSimulation(const RunOptions& options, std::ostream& out, std::ostream& err);
