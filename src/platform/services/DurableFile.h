#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sf {

/// Whole-file reads and crash-safe writes of the player's own files. Nothing here logs; each
/// call says what failed in `error` ("<file>: <reason>") and the caller reports it.
namespace durable {

/// What a read found.
struct ReadResult {
    enum class Status { Ok, Missing, TooLarge, Failed };
    Status status = Status::Failed;
    std::string bytes;
    std::string error;  ///< TooLarge and Failed
    bool ok() const { return status == Status::Ok; }
};

/// Reads the whole file, refusing files above `maxBytes` before reading them.
ReadResult Read(const std::filesystem::path& file, size_t maxBytes);

/// Writes `bytes` to `file` (created owner-only, replaced if present) and flushes it to disk.
/// A half-written file is removed again.
bool WriteAndSync(const std::filesystem::path& file, std::string_view bytes, std::string& error);

/// Flushes a folder's entries (renames, new files) to disk.
bool SyncFolder(const std::filesystem::path& folder, std::string& error);

/// Replaces `file` so that a crash at any moment leaves either the old or the new content:
/// writes "<file>.tmp", flushes it, renames it over the file and flushes the folder.
bool Replace(const std::filesystem::path& file, std::string_view bytes, std::string& error);

/// Renames a file that could not be used to the first free "<file>.bad-<n>" beside it, so
/// it is kept for inspection; returns the new path.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error);

/// Creates the folder (and its parents) when missing; new folders are owner-only.
bool EnsureFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace durable
}  // namespace sf
