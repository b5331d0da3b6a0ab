#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/HeadlessMatch.h"

/// Balance figures of many bot-played matches of one stage.
struct SimulationSummary {
    int stage = 0;
    int matches = 0;
    int wins = 0;
    int unfinished = 0;                ///< matches that reached no result within the frame bound
    int burnt = 0;                     ///< lost to a fireball
    int outOfTime = 0;                 ///< lost to the clock
    int field = 0;                     ///< runners per match, the player included
    double winRate = 0;                ///< wins / matches
    double medianGoalTime = 0;         ///< median race time of the won matches, seconds (0: none)
    double meanSurvivors = 0;          ///< placed runners alive at the result, mean over matches
    std::vector<MatchResult> results;  ///< in match order (seed order)
};

/// Plays `matches` matches of `stage` with seeds seed, seed + 1, ... on `threads` worker
/// threads, each match in a world of its own; the figures do not depend on the thread count.
/// Returns false with `error` set when the stage cannot be played.
bool SimulateStage(int stage, int matches, int threads, uint64_t seed, SimulationSummary& out,
                   std::string& error);
