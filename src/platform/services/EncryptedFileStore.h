#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/KeyValueStore.h"
#include "platform/services/StoreKey.h"

namespace sf {

/// The encrypted key-value store on disk: one sealed record file per key in one folder
/// ("<key>.rec", see StoreRecord.h), with the previous good record kept as "<key>.rec.bak".
///
/// Writes are crash-safe: the new record is written to "<key>.rec.tmp" and flushed, the
/// current good record becomes the backup through a hard link, the new one is renamed over
/// it and the folder is flushed, so at every moment the record file holds either the old or
/// the new record. A read that finds a record that fails to open logs one line (key, file,
/// what failed), moves the file aside to "<file>.bad-<n>" and falls back to the backup, else
/// to the default. A write that fails logs an error and leaves the old record in place.
class EncryptedFileStore final : public KeyValueStore {
public:
    /// Opens the store in `folder`, created owner-only when missing; none with `error` when
    /// the folder cannot be made.
    static std::unique_ptr<EncryptedFileStore> Open(const std::filesystem::path& folder,
                                                    const StoreKey& key, std::string& error);

    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    bool SetString(std::string_view key, std::string_view value) override;

    const std::filesystem::path& folder() const { return folder_; }
    /// "<folder>/<key>.rec"; keys that are not plain file names are written in hexadecimal.
    std::filesystem::path RecordPath(std::string_view key) const;
    std::filesystem::path BackupPath(std::string_view key) const;

private:
    EncryptedFileStore(std::filesystem::path folder, const StoreKey& key);

    enum class Found { Value, Missing, Unusable };
    /// Reads and opens one record file. A bad record is logged and moved aside.
    Found ReadRecord(std::string_view key, const std::filesystem::path& file, std::string& value);
    /// Makes the current record the backup before it is replaced, when it is a good one; a
    /// bad one is moved aside instead, so no bad file is lost by the replacement.
    void KeepCurrentAsBackup(std::string_view key);

    std::filesystem::path folder_;
    StoreKey key_;
};

}  // namespace sf
