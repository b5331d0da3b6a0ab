#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace sf::player_file {

/// A small JSON file of the player's (the local leaderboard, the achievements). A file that
/// is not a JSON object, or cannot be read at all (permissions, a FIFO or a folder in its
/// place), is logged under `tag` with the file and moved aside; none then, and none when there
/// is no file.
std::optional<nlohmann::json> Read(const std::filesystem::path& file, std::string_view tag);

/// Replaces the file crash-safely; logs and returns false when it cannot.
bool Write(const std::filesystem::path& file, const nlohmann::json& document, std::string_view tag);

/// Reads the object `member` of the file with `read`. A file without that object, or one
/// whose entries `read` refuses (returning false), is rejected with "expected <expected>".
/// False when nothing was read.
bool ReadMember(const std::filesystem::path& file, const char* member, std::string_view tag,
                std::string_view expected, const std::function<bool(const nlohmann::json&)>& read);

/// Logs that a file's content is unusable and moves the file aside.
void Reject(const std::filesystem::path& file, std::string_view tag, std::string_view what);

}  // namespace sf::player_file
