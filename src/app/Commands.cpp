/*
 * Plays one match or a batch of matches without a player, prints the course of it as text and
 * turns the outcome into an exit status. RunHeadless takes its settings from a replay or from the
 * options, loads the match, prints a line per phase from a callback while it runs, then quits the
 * application and judges the save, the recording and the replay. RunSimulation leaves the playing
 * to SimulateStage and formats the summary it fills in.
 */
#include "app/Commands.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "app/GameManager.h"
#include "app/GameWorld.h"
#include "app/HeadlessMatch.h"
#include "app/MatchSimulation.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/ReplayRecorder.h"
#include "match/GameDifficultyData.h"
#include "platform/core/Engine.h"
#include "platform/core/Hash.h"
#include "platform/core/Printable.h"
#include "platform/resources/DataFolder.h"
#include "platform/services/Services.h"

namespace {

std::string Fixed(double value, int decimals) {
    // snprintf bounds the write, so a number too long for the buffer is cut short instead of
    // running past its end.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string Stamp(double time) {
    char buffer[32];
    // A width of seven keeps the lines in column up to 9999.99: the time 3.5 is padded with three
    // spaces before 3.50.
    std::snprintf(buffer, sizeof buffer, "[%7.2f] ", time);
    return buffer;
}

std::string StageTitle(const GameDifficultyData& stage) {
    return "stage " + std::to_string(stage.index) + " \"" + stage.displayName + "\"";
}

/// One line on standard error: "stillfire: <what>", with nothing of it reaching the terminal
/// raw (names from files may be in it).
void Fail(std::ostream& err, std::string_view what) {
    err << "stillfire: " << sf::Printable(what) << "\n";
}

std::string ProfileSummary(const GameManager& manager) {
    return "gold " + std::to_string(manager.GetGold()) + ", stages unlocked up to " +
           std::to_string(manager.GetCurrentMaxDifficultyDataIndex()) + ", matches played " +
           std::to_string(manager.GetPlayCount());
}

}  // namespace

// The first status that applies is returned: failure to load, recording not written, replay ending
// differently, no result, profile not saved, and last the win or loss.
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    HeadlessMatch::Settings settings;
    // Stays null unless a replay is played; the tests of it further down tell the two modes apart.
    std::shared_ptr<Replay> replay;
    if (!options.replayPath.empty()) {
        replay = std::make_shared<Replay>();
        if (!LoadReplay(options.replayPath, sf::DataFolder::Default().root(), *replay, error)) {
            Fail(err, error);
            return kExitError;
        }
        // The replay supplies the settings as a whole, so the stage, seed and recording path of
        // the options do not enter them.
        settings = HeadlessMatch::Settings::Replaying(replay);
    } else {
        settings.stage = options.stage;
        settings.seed = options.seed;
        settings.record = !options.recordPath.empty();
        if (options.profile)
            settings.profile = std::filesystem::path(*options.profile);
    }
    HeadlessMatch match(settings);
    // A replay fits the stage it names, in this content, before anything of it is played.
    if (replay && match.gameManager() && !CheckReplayStage(*replay, *match.gameManager(), error)) {
        Fail(err, options.replayPath + ": " + error);
        return kExitError;
    }
    // The stage check above is passed over when there is no game manager, so the dereference below
    // relies on Load failing in that case.
    if (!match.Load(error)) {
        Fail(err, error);
        return kExitError;
    }
    GameManager& manager = *match.gameManager();
    if (options.profile)
        out << "profile " << *options.profile << ": " << ProfileSummary(manager) << "\n";
    const GameDifficultyData& stage = *manager.GetCurrentDifficultyData();
    // Set in the Start phase and subtracted at the end, so the wait before the start is not
    // counted: a start at 3.00 and a goal at 45.50 print 42.50 s of racing.
    double startTime = 0;
    const MatchResult result = match.Run([&](const MatchPhase& phase) {
        out << Stamp(phase.time);
        switch (phase.kind) {
            case MatchPhase::Kind::Ready:
                out << "ready   " << StageTitle(stage) << ", " << phase.survivors
                    << " runners, seed " << settings.seed << ", " << Fixed(stage.gameTime, 0)
                    << " s to reach the goal";
                break;
            case MatchPhase::Kind::Start:
                startTime = phase.time;
                out << "start   survivors " << phase.survivors;
                break;
            case MatchPhase::Kind::Green:
            case MatchPhase::Kind::Red:
                out << PhaseName(phase.kind) << " " << phase.round
                    << (phase.kind == MatchPhase::Kind::Red ? "   " : " ") << "survivors "
                    << phase.survivors;
                break;
            case MatchPhase::Kind::Won:
            case MatchPhase::Kind::Lost:
                out << (phase.kind == MatchPhase::Kind::Won
                            ? "won     at the goal"
                            : (phase.burnt ? "lost    burnt" : "lost    out of time"))
                    << " after " << Fixed(phase.time - startTime, 2) << " s of racing, survivors "
                    << phase.survivors;
                break;
        }
        out << "\n";
    });
    out << Stamp(match.engine().time()) << "hash    " << sf::HashText(result.stateHash) << "\n";
    // Leaving the match and the run quits the application, which saves the profile.
    match.engine().SendApplicationQuit();
    // Must be read after the quit: GameManager saves in its quit handler, and this flag tells
    // about the latest save alone.
    const bool saved = manager.IsLastSaveKept();
    if (options.profile) {
        if (saved)
            out << "saved   " << *options.profile << ": " << ProfileSummary(manager) << "\n";
        else
            out << "not saved " << *options.profile << ": " << ProfileSummary(manager) << " ("
                << (sf::Services::Of(match.engine()).readOnly()
                        ? "another run of the game holds the profile"
                        : "the store could not write it, see the log")
                << "; the stored profile stays as it was)\n";
    }
    // The report goes out before an error line may be written below, so the two keep their order
    // when both streams share a terminal.
    out.flush();
    // The recording is written before the result is judged, so a match that reached no result
    // still leaves its file behind.
    if (ReplayRecorder* recorder = match.recorder()) {
        if (!WriteReplayFile(options.recordPath, recorder->Finish(), error)) {
            Fail(err, error);
            return kExitError;
        }
    }
    if (replay) {
        // Never passed off as the recorded match: the game or its content plays differently,
        // or the file says another end than its frames play to.
        const ReplayOutcome played = OutcomeOf(result.finished, result.won, result.burnt);
        // States are compared before outcomes: a different hash means the play itself diverged,
        // and the outcome is then not looked at. With equal hashes, a different outcome points at
        // what the file says of itself.
        if (result.stateHash != replay->stateHash) {
            Fail(err, options.replayPath + ": the replay ended in state " +
                          sf::HashText(result.stateHash) + ", the recording in " +
                          sf::HashText(replay->stateHash));
            return kExitError;
        }
        if (played != replay->outcome) {
            Fail(err, options.replayPath + ": the replay ended " + Describe(played) +
                          ", the recording says " + Describe(replay->outcome));
            return kExitError;
        }
    }
    // Tested before the win or loss is read, because an unfinished match has neither. In a replay
    // the recording ran out of frames; otherwise the match hit its frame bound.
    if (!result.finished) {
        if (replay)
            Fail(err, options.replayPath + ": the recording stops after " +
                          std::to_string(result.frames) + " frames, before the match's result");
        else
            Fail(err, "the match reached no result within " + std::to_string(match.frameBound()) +
                          " frames");
        return kExitError;
    }
    // An unsaved profile outranks the result, so this status does not tell whether the match was
    // won; the printed phase line does.
    if (!saved)
        return kExitNotSaved;
    return result.won ? kExitWon : kExitLost;
}

int RunSimulation(const RunOptions& options, std::ostream& out, std::ostream& err) {
    SimulationSummary summary;
    std::string error;
    if (!SimulateStage(options.stage, options.matches, options.threads, options.seed, summary,
                       error)) {
        Fail(err, error);
        return kExitError;
    }
    // Seeds run upwards from the given one, one per match: seed 10 with 4 matches prints 10..13.
    out << "stage " << summary.stage << ": " << summary.matches << " matches, " << summary.field
        << " runners, seeds " << options.seed << ".." << options.seed + summary.matches - 1 << "\n";
    out << "win rate " << Fixed(100.0 * summary.winRate, 1) << " % (" << summary.wins << "/"
        << summary.matches << "; lost burnt " << summary.burnt << ", out of time "
        << summary.outOfTime << ")\n";
    // Without a win there is no goal time to take a median of, so a dash stands in its place.
    out << "median time to goal "
        << (summary.wins > 0 ? Fixed(summary.medianGoalTime, 2) + " s" : std::string("-")) << "\n";
    out << "mean survivors " << Fixed(summary.meanSurvivors, 2) << "\n";
    if (summary.unfinished > 0)
        out << "unfinished " << summary.unfinished << "\n";
    if (options.listMatches) {
        for (size_t i = 0; i < summary.results.size(); ++i) {
            const MatchResult& r = summary.results[i];
            // The order of the tests matters: finished is asked first, since the other flags
            // describe a result, and out of time is what remains when a finished match was neither
            // won nor burnt.
            const char* how = !r.finished ? "unfinished"
                              : r.won     ? "won"
                              : r.burnt   ? "burnt"
                                          : "out-of-time";
            // Matches are numbered from 1 but seeds are offset from 0, so with seed 10 the third
            // match is listed with seed 12.
            out << "match " << i + 1 << " seed " << options.seed + i << " " << how << " "
                << Fixed(r.raceTime, 2) << " s, survivors " << r.survivors << ", hash "
                << sf::HashText(r.stateHash) << "\n";
        }
    }
    // A batch that could be played counts as success whatever its win rate.
    return 0;
}
