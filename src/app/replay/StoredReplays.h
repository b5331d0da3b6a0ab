#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/replay/Replay.h"

/// The replays the windowed game keeps in the player's profile folder, under "replays/": the
/// last match played ("last.sfr") and the fastest clear of each stage ("best-stage-N.sfr"),
/// written with the profile's crash-safe writes. A stored clear that cannot be read, was
/// recorded in another format version or with other content, or is not a clear of its stage
/// is logged in one line and counts as none, so a faster or first clear replaces it.
class StoredReplays {
public:
    static constexpr const char* kFolder = "replays";

    /// The replays of the profile in `profileFolder`, checked against the content in `dataRoot`.
    StoredReplays(std::filesystem::path profileFolder, std::filesystem::path dataRoot);

    std::filesystem::path LastPath() const;
    std::filesystem::path BestPath(int stage) const;

    /// Keeps a match just played: as the last match, and as its stage's fastest clear when it
    /// is a clear faster than the one kept. False when a file could not be written (logged).
    bool Keep(const Replay& match);
    /// The fastest clear kept of `stage`, or null when there is none that can be shown.
    std::shared_ptr<const Replay> Best(int stage);

private:
    /// Reads the stage's clear once a run; a bad file is logged then.
    std::shared_ptr<const Replay> Load(int stage) const;

    std::filesystem::path folder_;
    std::filesystem::path dataRoot_;
    /// The clears read or kept so far, by stage (null: none, or none usable).
    std::map<int, std::shared_ptr<const Replay>> best_;
};
