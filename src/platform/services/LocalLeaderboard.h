#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sf {

/// Each player's best score on each leaderboard, kept in "leaderboard.json" of the profile
/// folder (only in memory without one). Higher scores rank first.
class LocalLeaderboard {
public:
    static constexpr const char* kFileName = "leaderboard.json";

    struct Entry {
        std::string player;
        int64_t score = 0;
    };

    explicit LocalLeaderboard(std::optional<std::filesystem::path> folder);

    /// Keeps the score when it beats the player's best; false when it could not be saved.
    bool Report(const std::string& leaderboardId, const std::string& player, int64_t score);
    /// Best first; equal scores by player name.
    std::vector<Entry> Ranking(const std::string& leaderboardId) const;
    std::optional<int64_t> Best(const std::string& leaderboardId, const std::string& player) const;

private:
    bool Save() const;

    std::optional<std::filesystem::path> file_;
    std::map<std::string, std::map<std::string, int64_t>> boards_;
};

}  // namespace sf
