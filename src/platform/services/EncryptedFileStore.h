#pragma once
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/services/KeyValueStore.h"
#include "platform/services/StoreKey.h"

namespace sf {

/// The encrypted key-value store on disk: one sealed record file per key in one folder
/// ("<key>.rec", see StoreRecord.h), with the previous good record kept as "<key>.rec.bak".
///
/// Writes are crash-safe: the new record is written to a temporary of its own and flushed,
/// the current good record becomes the backup through a hard link, the new one is renamed
/// over it and the folder is flushed, so at every moment the record file holds either the old
/// or the new record. A read that finds a record that fails to open logs one line (key, file,
/// what failed), moves the file aside to "<file>.bad-<n>" and falls back to the backup, else
/// to the default. A record or backup that cannot even be read (permissions, a FIFO, a
/// folder or a link in its place) is logged and left alone on reading, and moved aside before
/// a write would replace it: a write never destroys what it could not read. A write that
/// fails logs an error, leaves the old record in place and returns false.
///
/// Only one process may write a store at a time (see ProfileLock); a store opened read-only
/// reads as usual but changes nothing on disk, and every write fails.
class EncryptedFileStore final : public KeyValueStore {
public:
    enum class Access { ReadWrite, ReadOnly };

    /// Opens the store in `folder`, created owner-only when missing; none with `error` when
    /// the folder cannot be made. A writer clears the temporaries a killed writer left.
    static std::unique_ptr<EncryptedFileStore> Open(const std::filesystem::path& folder,
                                                    const StoreKey& key, std::string& error,
                                                    Access access = Access::ReadWrite);

    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    bool SetString(std::string_view key, std::string_view value) override;

    const std::filesystem::path& folder() const { return folder_; }
    bool readOnly() const { return access_ == Access::ReadOnly; }
    /// "<folder>/<key>.rec"; keys that are not plain file names are written in hexadecimal.
    std::filesystem::path RecordPath(std::string_view key) const;
    std::filesystem::path BackupPath(std::string_view key) const;

private:
    EncryptedFileStore(std::filesystem::path folder, const StoreKey& key, Access access);

    enum class Found {
        Value,
        Missing,
        Bad,         ///< not a record sealed for this key (moved aside unless read-only)
        Unreadable,  ///< could not be read at all (left where it is)
    };
    /// Reads and opens one record file. A bad record is logged and moved aside.
    Found ReadRecord(std::string_view key, const std::filesystem::path& file, std::string& value);
    /// Makes way for a write that replaces `file`: true when it is missing or holds a good
    /// record (returned in `good`); a file that is not one is moved aside (logged). False when
    /// it could not be moved.
    bool MakeWay(std::string_view key, const std::filesystem::path& file, bool& good);
    /// Makes the current good record the backup before it is replaced. Warns when it cannot.
    void KeepAsBackup(std::string_view key);

    std::filesystem::path folder_;
    StoreKey key_;
    Access access_;
    /// Keys whose backup has been looked at since the store was opened.
    std::set<std::string, std::less<>> backupsChecked_;
};

}  // namespace sf
