/*
 * Writes finished matches to one folder and answers for each stage's fastest clear from a map
 * filled on first request or by a new best. Keep asks Best before it writes, so a stored clear
 * that does not load is no rival and gets overwritten. Entries are shared pointers, so a replay
 * handed out earlier lives on when a faster one takes its place.
 */
#include "app/replay/StoredReplays.h"

#include "app/replay/ReplayFile.h"
#include "platform/core/Log.h"
#include "platform/services/DurableFile.h"

StoredReplays::StoredReplays(std::filesystem::path profileFolder, std::filesystem::path dataRoot)
    : folder_(std::move(profileFolder) / kFolder), dataRoot_(std::move(dataRoot)) {}

std::filesystem::path StoredReplays::LastPath() const {
    return folder_ / "last.sfr";
}

std::filesystem::path StoredReplays::BestPath(int stage) const {
    return folder_ / ("best-stage-" + std::to_string(stage) + ".sfr");
}

bool StoredReplays::Keep(const Replay& match) {
    std::string error;
    if (!sf::durable::EnsureFolder(folder_, error)) {
        sf::Log::Error("[Replays] " + error);
        return false;
    }
    // A failure here does not stop the attempt at the best clear; ok carries it to the result.
    bool ok = WriteReplayFile(LastPath(), match, error);
    if (!ok)
        sf::Log::Error("[Replays] " + error);
    if (match.outcome != ReplayOutcome::Won || match.track.empty())
        return ok;
    const std::shared_ptr<const Replay> best = Best(match.stage);
    // A tie keeps the older clear: 61.5 s against a kept 61.5 s writes nothing.
    if (best && best->raceTime <= match.raceTime)
        return ok;
    // The map changes only after the file is written, so a failed write leaves the old best in
    // force.
    if (!WriteReplayFile(BestPath(match.stage), match, error)) {
        sf::Log::Error("[Replays] " + error);
        return false;
    }
    // The ghost needs the track only, as when the clear is read back.
    auto kept = std::make_shared<Replay>(match);
    kept->frames = {};
    kept->pointers = {};
    best_[match.stage] = std::move(kept);
    return ok;
}

std::shared_ptr<const Replay> StoredReplays::Best(int stage) {
    const auto found = best_.find(stage);
    if (found != best_.end())
        return found->second;
    // Null is stored as well, so a missing or refused file is not tried and logged again at each
    // request.
    return best_[stage] = Load(stage);
}

std::shared_ptr<const Replay> StoredReplays::Load(int stage) const {
    const std::filesystem::path file = BestPath(stage);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return nullptr;
    auto replay = std::make_shared<Replay>();
    std::string error;
    // A ghost follows the track alone: the frames are checked but not kept.
    if (!LoadReplay(file, dataRoot_, *replay, error, ReplayParts::Track)) {
        sf::Log::Warning("[Replays] " + error + "; no ghost of it");
        return nullptr;
    }
    // The file's name proves nothing about its content: an intact replay of another stage, or of a
    // lost match, gets this far.
    if (replay->stage != stage || replay->outcome != ReplayOutcome::Won || replay->track.empty()) {
        sf::Log::Warning("[Replays] " + file.string() + ": not a clear of stage " +
                         std::to_string(stage) + "; no ghost of it");
        return nullptr;
    }
    return replay;
}
