/*
 * Keeps each value in a sealed file of its own and recovers it from a second copy when the first
 * cannot be used. Reading tries the record, then the backup, then the caller's default, and sets
 * damaged files aside on the way. Writing prepares the new record under a temporary name, checks
 * what the record file holds, turns a good one into the backup and only then renames the new one
 * into place. Both paths derive file names from the key in the same way and open records with the
 * key they are stored under.
 */
#include "platform/services/EncryptedFileStore.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/services/DurableFile.h"
#include "platform/services/StoreRecord.h"

namespace sf {
namespace {

bool IsPlainName(std::string_view key) {
    // Refusing a leading dot keeps "." and ".." from being used as names, and an empty key has no
    // name to use.
    if (key.empty() || key.size() > 100 || key.front() == '.')
        return false;
    for (const char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!plain)
            return false;
    }
    return true;
}

// Example: "a/b" holds a slash, so its bytes 61, 2f and 62 give "x-612f62". An empty key gives
// just "x-".
std::string FileName(std::string_view key) {
    if (IsPlainName(key))
        return std::string(key);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = "x-";
    // The bytes must be unsigned: where char is signed, one from 0x80 up would be negative and
    // index before the digits.
    for (const unsigned char c : key) {
        name += kDigits[c >> 4];
        name += kDigits[c & 15];
    }
    return name;
}

void LogBad(std::string_view key, const std::filesystem::path& file, std::string_view what,
            std::string_view outcome) {
    Log::Error("[Store] key '" + std::string(key) + "': " + file.string() + ": " +
               std::string(what) + "; " + std::string(outcome));
}

}  // namespace

std::unique_ptr<EncryptedFileStore> EncryptedFileStore::Open(const std::filesystem::path& folder,
                                                             const StoreKey& key,
                                                             std::string& error, Access access) {
    if (access == Access::ReadOnly) {
        // With the error code overload a failed check does not throw; it counts as "not a folder".
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            error = folder.string() + ": not a folder";
            return nullptr;
        }
    } else {
        if (!durable::EnsureFolder(folder, error))
            return nullptr;
        // Only a writer clears temporaries, because a read-only run may share the folder with a
        // writer that is still using its own.
        durable::RemoveStaleTemporaries(folder);
    }
    return std::unique_ptr<EncryptedFileStore>(new EncryptedFileStore(folder, key, access));
}

EncryptedFileStore::EncryptedFileStore(std::filesystem::path folder, const StoreKey& key,
                                       Access access)
    : folder_(std::move(folder)), key_(key), access_(access) {}

std::filesystem::path EncryptedFileStore::RecordPath(std::string_view key) const {
    // The suffix is appended to the name rather than set as an extension, so key "a.b" becomes
    // "a.b.rec" and keeps its own dot.
    return folder_ / (FileName(key) + ".rec");
}

std::filesystem::path EncryptedFileStore::BackupPath(std::string_view key) const {
    return folder_ / (FileName(key) + ".rec.bak");
}

// `value` is assigned only when the result is Value, so a caller can pass the same string to a
// second attempt.
EncryptedFileStore::Found EncryptedFileStore::ReadRecord(std::string_view key,
                                                         const std::filesystem::path& file,
                                                         std::string& value) {
    durable::ReadResult read = durable::Read(file, store_record::kMaxRecordBytes);
    if (read.status == durable::ReadResult::Status::Missing)
        return Found::Missing;
    if (read.status == durable::ReadResult::Status::Failed) {
        // Perhaps not the file's fault (permissions, a failing disk): it stays where it is
        // until a write would replace it, which moves it aside first.
        Log::Error("[Store] key '" + std::string(key) + "': " + read.error + "; not used");
        return Found::Unreadable;
    }
    std::string what;
    if (read.status == durable::ReadResult::Status::TooLarge) {
        what = "too large";
    } else {
        store_record::Opened opened = store_record::Open(key_, key, read.bytes);
        if (opened.ok()) {
            value = std::move(opened.value);
            return Found::Value;
        }
        what = std::string(store_record::Describe(opened.status)) + " (" +
               std::to_string(read.bytes.size()) + " bytes)";
    }
    if (readOnly()) {
        LogBad(key, file, what, "left as it is (the profile is read-only in this run)");
        return Found::Bad;
    }
    std::string error;
    // Once the file has been moved, the next read of it finds it missing, so the damage is not
    // logged again. A read-only run logs it on each read.
    if (const auto aside = durable::MoveAside(file, error))
        LogBad(key, file, what, "kept as " + aside->filename().string());
    else
        LogBad(key, file, what, error);
    return Found::Bad;
}

std::string EncryptedFileStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value;
    const Found record = ReadRecord(key, RecordPath(key), value);
    const std::filesystem::path backup = BackupPath(key);
    if (record == Found::Value) {
        // A damaged backup is said once, and kept aside, rather than replaced unnoticed.
        if (backupsChecked_.insert(std::string(key)).second) {
            std::string ignored;
            ReadRecord(key, backup, ignored);
        }
        return value;
    }
    const Found fallback = ReadRecord(key, backup, value);
    if (fallback == Found::Value) {
        Log::Warning("[Store] key '" + std::string(key) + "': using the backup " +
                     backup.filename().string());
        return value;
    }
    // When both files are missing the key was simply never saved, which is no cause for a warning.
    if (record != Found::Missing || fallback != Found::Missing)
        Log::Warning("[Store] key '" + std::string(key) + "': no usable record, default used");
    return std::string(defaultValue);
}

// True with `good` unset means nothing usable is left at `file`: it was missing or has been moved.
// Unlike ReadRecord, this also moves a file that could not be read, since the coming rename would
// replace it.
bool EncryptedFileStore::MakeWay(std::string_view key, const std::filesystem::path& file,
                                 bool& good) {
    good = false;
    durable::ReadResult read = durable::Read(file, store_record::kMaxRecordBytes);
    if (read.status == durable::ReadResult::Status::Missing)
        return true;
    if (read.ok() &&
        store_record::Open(key_, key, read.bytes).status == store_record::Opened::Status::Ok) {
        good = true;
        return true;
    }
    const std::string what =
        read.ok() ? std::string("not a record of this key") : std::string(read.reason(file));
    std::string error;
    const auto aside = durable::MoveAside(file, error);
    if (!aside) {
        LogBad(key, file, what, error);
        return false;
    }
    LogBad(key, file, what, "kept as " + aside->filename().string() + " before the write");
    return true;
}

// Failure here only warns and does not stop the save; the caller goes on to replace the record.
void EncryptedFileStore::KeepAsBackup(std::string_view key) {
    const std::filesystem::path record = RecordPath(key);
    const std::filesystem::path backup = BackupPath(key);
    std::string error;
    bool backupGood = false;
    if (!MakeWay(key, backup, backupGood)) {
        Log::Warning("[Store] key '" + std::string(key) + "': the backup was not updated");
        return;
    }
    // The backup is replaced in one rename, so a crash leaves the old or the new backup.
    const std::optional<std::filesystem::path> link = durable::LinkTemporary(record, backup, error);
    if (!link || ::rename(link->c_str(), backup.c_str()) != 0) {
        if (link) {
            error = backup.string() + ": cannot replace: " + std::strerror(errno);
            ::unlink(link->c_str());
        }
        Log::Warning("[Store] key '" + std::string(key) +
                     "': the backup was not updated: " + error);
    }
}

// Example: with A in the record and B in the backup, writing C leaves C in the record and A in the
// backup.
bool EncryptedFileStore::SetString(std::string_view key, std::string_view value) {
    const auto notSaved = [&](const std::string& why) {
        Log::Error("[Store] key '" + std::string(key) +
                   "': not saved, the stored record stays: " + why);
        return false;
    };
    if (readOnly())
        return notSaved("the profile is read-only in this run (another run holds it)");
    const std::filesystem::path record = RecordPath(key);
    std::string error;
    const std::optional<std::filesystem::path> temporary =
        durable::WriteTemporary(record, store_record::Seal(key_, key, value), error);
    if (!temporary)
        return notSaved(error);
    bool good = false;
    if (!MakeWay(key, record, good)) {
        ::unlink(temporary->c_str());
        return notSaved(record.string() + " could not be kept aside");
    }
    // If the old record was bad or missing, the existing backup stays, as it may be the last good
    // copy.
    if (good)
        KeepAsBackup(key);
    if (::rename(temporary->c_str(), record.c_str()) != 0) {
        // errno is saved first because unlink may overwrite it.
        const int err = errno;
        ::unlink(temporary->c_str());
        return notSaved(record.string() + ": cannot replace: " + std::strerror(err));
    }
    // The rename has already put the new record in place, so a failed folder flush is only a
    // warning and the write still counts as saved.
    if (!durable::SyncFolder(folder_, error))
        Log::Warning("[Store] key '" + std::string(key) + "': saved, but " + error);
    return true;
}

}  // namespace sf
