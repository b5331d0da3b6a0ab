#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "app/replay/Replay.h"

/// Why a replay could not be read.
enum class ReplayError {
    None,
    Unreadable,    ///< the file could not be opened or read
    NotAReplay,    ///< it does not start like a replay file
    OtherVersion,  ///< written in another format version
    Damaged,       ///< truncated, altered or inconsistent
};

/// What of a replay is kept when it is read (all of it is checked either way).
enum class ReplayParts {
    Whole,
    Track,  ///< no frames and no pointer events: what a ghost needs
};

/// The replay in the binary format of docs/replays.md.
std::string EncodeReplay(const Replay& replay);
/// Reads a replay from its bytes. Anything short of a whole, intact file of this format
/// version, within ReplayLimits (of the longest stage there may be), is refused with a
/// one-line reason in `error`; `out` is then left unspecified. No room is made for more than
/// the limits allow.
ReplayError DecodeReplay(std::string_view bytes, Replay& out, std::string& error,
                         ReplayParts parts = ReplayParts::Whole);

/// Whether the replay's frames fit a match of a stage of `stageSeconds`; false with the reason
/// in `error` ("damaged replay (...)").
bool CheckReplayLength(const Replay& replay, double stageSeconds, std::string& error);

/// Writes the file with the profile's crash-safe writes (a temporary beside it, flushed and
/// renamed over it), so a crash leaves the old file or the new one, never half of one.
bool WriteReplayFile(const std::filesystem::path& file, const Replay& replay, std::string& error);
/// Reads and decodes the file; `error` starts with the file's name.
ReplayError ReadReplayFile(const std::filesystem::path& file, Replay& out, std::string& error,
                           ReplayParts parts = ReplayParts::Whole);

/// Whether the content folder still holds the files the replay was recorded with; false with
/// the first file that is missing or differs named in `error`.
bool CheckReplayContent(const Replay& replay, const std::filesystem::path& dataRoot,
                        std::string& error);

/// Reads the file and checks it against the content folder: what a run does before it plays a
/// replay. False with one line naming the file in `error` when it must not be played.
bool LoadReplay(const std::filesystem::path& file, const std::filesystem::path& dataRoot,
                Replay& out, std::string& error, ReplayParts parts = ReplayParts::Whole);
