#pragma once
#include <string>
#include <string_view>

namespace sf {

class StoreKey;

/// The sealed form of one store value, as kept in a record file:
///
///     "SFS1" | nonce (24 bytes) | secretbox(key name, 0 byte, value)
///
/// A fresh random nonce seals every write; the box's tag (16 bytes) makes any changed,
/// missing or added byte fail authentication instead of opening into garbage. The key name
/// inside the box ties the record to its key, so a record copied over another is refused.
namespace store_record {

inline constexpr std::string_view kMagic = "SFS1";
/// Largest record accepted: far above any value the game keeps, far below memory trouble.
inline constexpr size_t kMaxRecordBytes = 4u << 20;

std::string Seal(const StoreKey& key, std::string_view keyName, std::string_view value);

/// What opening a record gave.
struct Opened {
    enum class Status { Ok, Truncated, NotARecord, TooLarge, FailedAuthentication, OtherKey };
    Status status = Status::NotARecord;
    std::string value;
    bool ok() const { return status == Status::Ok; }
};

Opened Open(const StoreKey& key, std::string_view keyName, std::string_view record);

/// "truncated", "failed authentication" ...: what went wrong, for log lines.
std::string_view Describe(Opened::Status status);

}  // namespace store_record
}  // namespace sf
