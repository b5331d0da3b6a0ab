/*
 * Keeps each value in a sealed record file and answers reads from the record, then its backup,
 * then the caller's default. SetString prepares the new record under a temporary name, lets
 * KeepCurrentAsBackup turn the current one into the backup, and only then renames the new one into
 * place. Reads and writes find their files through FileName, so a change to that mapping would
 * hide values stored before. Nothing is cached: each call works from the disk.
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

// A slash is not accepted, so a key used as a file name cannot lead to another folder, and the
// rule on the first character shuts out "." and "..".
bool IsPlainName(std::string_view key) {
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

std::string FileName(std::string_view key) {
    if (IsPlainName(key))
        return std::string(key);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = "x-";
    // Each byte becomes two digits, so the key "a b" gives "x-612062". The unsigned type matters:
    // a negative char would index outside kDigits.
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
                                                             std::string& error) {
    if (!durable::EnsureFolder(folder, error))
        return nullptr;
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<EncryptedFileStore>(new EncryptedFileStore(folder, key));
}

EncryptedFileStore::EncryptedFileStore(std::filesystem::path folder, const StoreKey& key)
    : folder_(std::move(folder)), key_(key) {}

std::filesystem::path EncryptedFileStore::RecordPath(std::string_view key) const {
    return folder_ / (FileName(key) + ".rec");
}

std::filesystem::path EncryptedFileStore::BackupPath(std::string_view key) const {
    return folder_ / (FileName(key) + ".rec.bak");
}

// The value is written only when the result is Value, so a caller can pass the same string to a
// second attempt.
EncryptedFileStore::Found EncryptedFileStore::ReadRecord(std::string_view key,
                                                         const std::filesystem::path& file,
                                                         std::string& value) {
    durable::ReadResult read = durable::Read(file, store_record::kMaxRecordBytes);
    if (read.status == durable::ReadResult::Status::Missing)
        return Found::Missing;
    std::string what;
    if (read.status == durable::ReadResult::Status::Failed) {
        // Not the file's fault (permissions, a failing disk): leave it where it is.
        Log::Error("[Store] key '" + std::string(key) + "': " + read.error);
        return Found::Unusable;
    }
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
    // Once moved, the bad file no longer stands under this name, so the next read finds it missing
    // instead of failing on it again.
    std::string error;
    if (const auto aside = durable::MoveAside(file, error))
        LogBad(key, file, what, "kept as " + aside->filename().string());
    else
        LogBad(key, file, what, error);
    return Found::Unusable;
}

std::string EncryptedFileStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value;
    const Found record = ReadRecord(key, RecordPath(key), value);
    if (record == Found::Value)
        return value;
    // A missing record leads here too, for example after an earlier read moved a bad one aside.
    // The backup is not copied back, so reads keep using it until a SetString writes a new record.
    const std::filesystem::path backup = BackupPath(key);
    const Found fallback = ReadRecord(key, backup, value);
    if (fallback == Found::Value) {
        Log::Warning("[Store] key '" + std::string(key) + "': using the backup " +
                     backup.filename().string());
        return value;
    }
    // When both files are missing, the key simply has no stored value and the default is given
    // without a log line.
    if (record == Found::Unusable || fallback == Found::Unusable)
        Log::Warning("[Store] key '" + std::string(key) + "': no usable record, default used");
    return std::string(defaultValue);
}

// Has to run after the new record is flushed and before it is renamed over the current one. With
// no current record, the existing backup stays as it is.
void EncryptedFileStore::KeepCurrentAsBackup(std::string_view key) {
    const std::filesystem::path record = RecordPath(key);
    durable::ReadResult read = durable::Read(record, store_record::kMaxRecordBytes);
    if (read.status == durable::ReadResult::Status::Missing ||
        read.status == durable::ReadResult::Status::Failed)
        return;
    // The record is opened and not just read, since a damaged one would otherwise replace the last
    // good backup. A record that is too large counts as bad.
    const bool good = read.ok() && store_record::Open(key_, key, read.bytes).status ==
                                       store_record::Opened::Status::Ok;
    std::string error;
    if (!good) {
        std::string ignored;
        ReadRecord(key, record, ignored);  // logs and moves it aside
        return;
    }
    // The backup is replaced in one rename, so a crash leaves the old or the new backup.
    const std::filesystem::path backup = BackupPath(key);
    // This becomes "<key>.rec.bak.tmp", distinct from "<key>.rec.tmp", which holds the new record
    // at this point. A leftover from an interrupted run is removed because link fails on an
    // existing name.
    std::filesystem::path linkPath = backup;
    linkPath += ".tmp";
    ::unlink(linkPath.c_str());
    // The link gives the current data a second name. The later rename in SetString only points the
    // record's name at the new file, so the old data lives on as the backup; writing a record in
    // place would change both.
    bool made = ::link(record.c_str(), linkPath.c_str()) == 0;
    if (!made)  // no hard links here: a copy does as well
        made = durable::WriteAndSync(linkPath, read.bytes, error);
    if (made && ::rename(linkPath.c_str(), backup.c_str()) != 0) {
        error = backup.string() + ": cannot replace: " + std::strerror(errno);
        ::unlink(linkPath.c_str());
        made = false;
    }
    // A failed backup does not stop the save, which goes on with whatever backup was there before.
    if (!made)
        Log::Warning("[Store] key '" + std::string(key) + "': the backup was not updated: " +
                     (error.empty() ? linkPath.string() + ": " + std::strerror(errno) : error));
}

bool EncryptedFileStore::SetString(std::string_view key, std::string_view value) {
    const std::filesystem::path record = RecordPath(key);
    // With A stored and Z as its backup, saving B writes B to the temporary file, makes A the
    // backup in place of Z, and then renames B over A.
    std::filesystem::path temporary = record;
    temporary += ".tmp";
    std::string error;
    // Done first, so a full disk shows while the record and its backup are still untouched.
    // WriteAndSync removes its own half-written file.
    if (!durable::WriteAndSync(temporary, store_record::Seal(key_, key, value), error)) {
        Log::Error("[Store] key '" + std::string(key) +
                   "': not saved, the stored record stays: " + error);
        return false;
    }
    KeepCurrentAsBackup(key);
    if (::rename(temporary.c_str(), record.c_str()) != 0) {
        Log::Error("[Store] key '" + std::string(key) + "': not saved, the stored record stays: " +
                   record.string() + ": cannot replace: " + std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename has taken effect and reads already see the new value, so a failed flush is a
    // warning and the result stays true.
    if (!durable::SyncFolder(folder_, error))
        Log::Warning("[Store] key '" + std::string(key) + "': saved, but " + error);
    return true;
}

}  // namespace sf
