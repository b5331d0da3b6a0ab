#pragma once
#include <string>

#include "match/Ingame.h"

class GameManager;

/// What the result panels say about a match that has ended.
struct ResultSummary {
    Ingame::ResultCause cause = Ingame::ResultCause::None;
    int stage = 0;          ///< the stage's number
    double raceTime = 0.0;  ///< seconds from the start signal to the end
    /// How far along the course the player's runner got, 0..1.
    float progress = 0.0f;
    /// The stage's best time before this match, seconds; negative when never cleared.
    float bestTime = -1.0f;
};

/// The result of `match` as it stands, with the stage's best time from the profile's records.
ResultSummary ResultOf(const Ingame& match, const GameManager* manager);

/// The result panels' texts.
namespace ResultText {

/// "BURNT BY THE DRAGON!", "OUT OF TIME!", "YOU MADE IT!"; empty while the match runs.
std::string Cause(Ingame::ResultCause cause);
/// What to do better next time, for a lost match; empty otherwise.
std::string Tip(Ingame::ResultCause cause);
/// A race time: "0:42.37" (minutes, seconds and hundredths).
std::string Time(double seconds);
/// The best time as Time writes it, or "-:--.--" for a stage never cleared.
std::string Best(float seconds);
/// "62% OF THE WAY".
std::string Distance(float progress);

}  // namespace ResultText
