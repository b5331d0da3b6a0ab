/*
 * Reads and writes small JSON files through the durable file layer. Read and ReadMember end in
 * Reject when the content is unusable, so the caller starts from nothing and a later Write does
 * not replace old content that was moved aside. A missing file is the normal first run: it gives
 * nothing and logs nothing.
 */
#include "platform/services/PlayerFile.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/DurableFile.h"

namespace sf::player_file {
namespace {
// 1 << 20 is 1,048,576 bytes; a larger file is rejected before any parsing.
constexpr size_t kMaxBytes = 1u << 20;

/// "[<tag>] <text>", appended piece by piece.
std::string Tagged(std::string_view tag, std::string_view text) {
    std::string line;
    // The 3 extra characters are the two brackets and the space.
    line.reserve(tag.size() + text.size() + 3);
    line.append("[").append(tag).append("] ").append(text);
    return line;
}
}  // namespace

void Reject(const std::filesystem::path& file, std::string_view tag, std::string_view what) {
    // When the move fails, its error text ends the log line instead of the new name, and the file
    // may still be in place.
    std::string error;
    const auto aside = durable::MoveAside(file, error);
    Log::Error(Tagged(
        tag, file.string() + ": " + std::string(what) + "; " +
                 (aside ? "kept as " + aside->filename().string() + ", started afresh" : error)));
}

std::optional<nlohmann::json> Read(const std::filesystem::path& file, std::string_view tag) {
    const durable::ReadResult read = durable::Read(file, kMaxBytes);
    if (read.status == durable::ReadResult::Status::Missing)
        return std::nullopt;
    if (read.status == durable::ReadResult::Status::Failed) {
        // Kept aside like a bad file, so that the next write neither fails on it nor destroys
        // what could not be read.
        Reject(file, tag, read.reason(file));
        return std::nullopt;
    }
    if (read.status == durable::ReadResult::Status::TooLarge) {
        Reject(file, tag, "too large");
        return std::nullopt;
    }
    // With exceptions off, bad JSON yields a discarded value, which is not an object, so the one
    // check below catches both broken text and a valid array or number.
    nlohmann::json document = nlohmann::json::parse(read.bytes, nullptr, false);
    if (!document.is_object()) {
        Reject(file, tag, "not a JSON object");
        return std::nullopt;
    }
    return document;
}

bool ReadMember(const std::filesystem::path& file, const char* member, std::string_view tag,
                std::string_view expected, const std::function<bool(const nlohmann::json&)>& read) {
    const std::optional<nlohmann::json> document = Read(file, tag);
    if (!document)
        return false;
    // A well-formed object that lacks the member is rejected as a whole, other members included.
    // Whatever `read` stored before refusing is not undone here.
    const auto it = document->find(member);
    if (it != document->end() && it->is_object() && read(*it))
        return true;
    Reject(file, tag, "expected " + std::string(expected));
    return false;
}

bool Write(const std::filesystem::path& file, const nlohmann::json& document,
           std::string_view tag) {
    std::string error;
    if (durable::Replace(file, document.dump(2) + "\n", error))
        return true;
    Log::Error(Tagged(tag, "not saved: " + error));
    return false;
}

}  // namespace sf::player_file
