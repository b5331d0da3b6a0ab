#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sf {

/// Whole-file reads and crash-safe writes of the player's own files. Nothing here logs; each
/// call says what failed in `error` ("<file>: <reason>") and the caller reports it.
///
/// Only regular files are read or replaced: a FIFO, a device, a folder or a symbolic link in
/// a file's place is refused without blocking and left as it is. Temporaries get names of
/// their own beside the file, are created exclusively (never opened through a link someone
/// left there) and owner-only.
namespace durable {

/// What a read found.
struct ReadResult {
    enum class Status { Ok, Missing, TooLarge, Failed };
    Status status = Status::Failed;
    std::string bytes;
    std::string error;  ///< TooLarge and Failed: "<file>: <reason>"
    bool ok() const { return status == Status::Ok; }
    /// The error without the file's name.
    std::string_view reason(const std::filesystem::path& file) const;
};

/// Reads the whole file, refusing files above `maxBytes` before reading them. With
/// `ownerOnly` a file readable or writable by others is made owner-only (0600) first.
ReadResult Read(const std::filesystem::path& file, size_t maxBytes, bool ownerOnly = false);

/// Writes `bytes` to a new temporary beside `file` ("<file>.tmp-XXXXXX", owner-only) and
/// flushes it to disk; its path, or none with `error` (nothing is left behind then).
std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& file,
                                                    std::string_view bytes, std::string& error);

/// A new temporary beside `beside` that is a hard link to `source` (a copy of it, flushed,
/// where the file system has no hard links); its path, or none with `error`.
std::optional<std::filesystem::path> LinkTemporary(const std::filesystem::path& source,
                                                   const std::filesystem::path& beside,
                                                   std::string& error);

/// Whether `name` is a temporary of WriteTemporary's or LinkTemporary's.
bool IsTemporaryName(std::string_view name);
/// Removes the temporaries a killed process left in `folder` (call it only while holding the
/// folder, see ProfileLock). Returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

/// Flushes a folder's entries (renames, new files) to disk.
bool SyncFolder(const std::filesystem::path& folder, std::string& error);

/// Replaces `file` so that a crash at any moment leaves either the old or the new content:
/// writes a temporary, flushes it, renames it over the file and flushes the folder. Anything
/// in the file's place that is not a regular file is refused and left as it is.
bool Replace(const std::filesystem::path& file, std::string_view bytes, std::string& error);

/// Renames a file that could not be used to the first free "<file>.bad-<n>" beside it, so
/// it is kept for inspection; returns the new path. Whatever the entry is (a folder, a link,
/// a FIFO) only its name moves.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error);

/// Creates the folder (and its parents) when missing; new folders are owner-only, and the
/// folder itself is made so (0700) when it is ours and open to others. A shared folder (one
/// with the sticky bit, such as /tmp) is used as it is.
bool EnsureFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace durable
}  // namespace sf
