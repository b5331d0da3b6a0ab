/*
 * Gathers the facts of a match into one plain value and turns those facts into the texts of the
 * result panels. ResultOf only reads the match and the manager, and the ResultText functions
 * depend on nothing but their arguments.
 */
#include "ui/ResultSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameManager.h"
#include "match/GameDifficultyData.h"
#include "runners/Player.h"

ResultSummary ResultOf(const Ingame& match, const GameManager* manager) {
    ResultSummary result;
    result.cause = match.GetResultCause();
    result.raceTime = match.GetRaceTime();
    // A goal counts as exactly 1 instead of a measured position; without a player the progress
    // stays 0.
    if (const Player* player = match.GetPlayer())
        result.progress = result.cause == Ingame::ResultCause::Goal
                              ? 1.0f
                              : match.GetCourseProgress(player->GetPosition());
    // The stage is set first because the best time is looked up by it. Without a manager bestTime
    // stays -1, which Best writes as dashes.
    if (manager) {
        if (const GameDifficultyData* stage = manager->GetCurrentDifficultyData())
            result.stage = stage->index;
        result.bestTime = manager->GetBestTime(result.stage);
    }
    return result;
}

namespace ResultText {

std::string Cause(Ingame::ResultCause cause) {
    switch (cause) {
        case Ingame::ResultCause::Goal:
            return "YOU MADE IT!";
        case Ingame::ResultCause::Burnt:
            return "BURNT BY THE DRAGON!";
        case Ingame::ResultCause::OutOfTime:
            return "OUT OF TIME!";
        case Ingame::ResultCause::None:
            break;
    }
    return {};
}

std::string Tip(Ingame::ResultCause cause) {
    switch (cause) {
        case Ingame::ResultCause::Burnt:
            return "Let go the moment the song stops: a runner that stands still is not seen.";
        case Ingame::ResultCause::OutOfTime:
            return "Run all through the song: every second of it counts.";
        case Ingame::ResultCause::Goal:
        case Ingame::ResultCause::None:
            break;
    }
    return {};
}

std::string Time(double seconds) {
    // Rounding comes before splitting, so the carry is right: 59.999 gives 6000 hundredths and
    // prints "1:00.00", not "0:60.00". Negative times become 0.
    const long hundredths = std::lround(std::max(seconds, 0.0) * 100.0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld.%02ld", hundredths / 6000,
                  hundredths / 100 % 60, hundredths % 100);
    return buffer;
}

std::string Best(float seconds) {
    return seconds > 0.0f ? Time(seconds) : std::string("-:--.--");
}

std::string Distance(float progress) {
    // Rounds down, so 0.999 gives 99 and a near miss never reads as 100.
    const int percent = static_cast<int>(std::floor(std::clamp(progress, 0.0f, 1.0f) * 100.0f));
    return std::to_string(percent) + "% OF THE WAY";
}

}  // namespace ResultText
