/*
 * Holds the best scores in a map of boards, each a map from player to score. The file is read
 * once, at construction; after that the map is the authority, and each improved score writes all
 * boards back. Lookups never touch the disk.
 */
#include "platform/services/LocalLeaderboard.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/services/PlayerFile.h"

namespace sf {
namespace {
constexpr const char* kTag = "Leaderboard";
}

// Without a folder `file_` stays empty, which Save takes as memory only.
LocalLeaderboard::LocalLeaderboard(std::optional<std::filesystem::path> folder) {
    if (!folder)
        return;
    file_ = *folder / kFileName;
    player_file::ReadMember(*file_, "leaderboards", kTag,
                            "{\"leaderboards\": {id: {player: score}}}",
                            [&](const nlohmann::json& boards) {
                                // Filled apart from `boards_`, so a file refused halfway leaves no
                                // partial boards behind.
                                decltype(boards_) read;
                                for (const auto& [id, players] : boards.items()) {
                                    if (!players.is_object())
                                        return false;
                                    for (const auto& [player, score] : players.items()) {
                                        // One score such as 12.5 or "40" refuses the whole file,
                                        // which ReadMember then moves aside.
                                        if (!score.is_number_integer())
                                            return false;
                                        read[id][player] = score.get<int64_t>();
                                    }
                                }
                                boards_ = std::move(read);
                                return true;
                            });
}

bool LocalLeaderboard::Report(const std::string& leaderboardId, const std::string& player,
                              int64_t score) {
    auto& players = boards_[leaderboardId];
    const auto it = players.find(player);
    // With a best of 500, a report of 500 or 400 succeeds without a write; 501 replaces it.
    if (it != players.end() && it->second >= score)
        return true;
    players[player] = score;
    return Save();
}

bool LocalLeaderboard::Save() const {
    // Nothing to write counts as saved, so Report succeeds in memory.
    if (!file_)
        return true;
    nlohmann::json boards = nlohmann::json::object();
    for (const auto& [id, players] : boards_)
        for (const auto& [player, score] : players)
            boards[id][player] = score;
    return player_file::Write(*file_, nlohmann::json{{"leaderboards", boards}}, kTag);
}

std::vector<LocalLeaderboard::Entry> LocalLeaderboard::Ranking(
    const std::string& leaderboardId) const {
    std::vector<Entry> ranking;
    if (const auto it = boards_.find(leaderboardId); it != boards_.end())
        for (const auto& [player, score] : it->second)
            ranking.push_back({player, score});
    // The map yields players by name and a stable sort keeps that order among ties: Ann 300, Bob
    // 500, Cid 300 become Bob, Ann, Cid.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    return ranking;
}

std::optional<int64_t> LocalLeaderboard::Best(const std::string& leaderboardId,
                                              const std::string& player) const {
    // An unknown board or player gives no value, which differs from a best of 0.
    const auto board = boards_.find(leaderboardId);
    if (board == boards_.end())
        return std::nullopt;
    const auto it = board->second.find(player);
    return it == board->second.end() ? std::nullopt : std::optional<int64_t>(it->second);
}

}  // namespace sf
