/*
 * Holds achievement progress in a map, filled from the profile file at construction and written
 * back as a whole whenever Report raises a value.
 */
#include "platform/services/LocalAchievements.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/services/PlayerFile.h"

namespace sf {
namespace {
constexpr const char* kTag = "Achievements";
}

LocalAchievements::LocalAchievements(std::optional<std::filesystem::path> folder) {
    if (!folder)
        return;
    file_ = *folder / kFileName;
    player_file::ReadMember(
        *file_, "achievements", kTag, "{\"achievements\": {id: progress}}",
        [&](const nlohmann::json& list) {
            // Entries are collected in a separate map first, so one that is not a finite number
            // rejects the list without leaving progress_ half filled. Numbers out of range are
            // accepted and clamped: 130 is read as 100.
            decltype(progress_) read;
            for (const auto& [id, progress] : list.items()) {
                if (!progress.is_number() || !std::isfinite(progress.get<double>()))
                    return false;
                read[id] = std::clamp(progress.get<double>(), 0.0, 100.0);
            }
            progress_ = std::move(read);
            return true;
        });
}

bool LocalAchievements::Report(const std::string& achievementId, double progress) {
    // Clamping does not remove a NaN, so it has to be turned away before the comparison below.
    if (!std::isfinite(progress))
        return false;
    progress = std::clamp(progress, 0.0, 100.0);
    const auto it = progress_.find(achievementId);
    // With 60 stored, a report of 40 or 60 succeeds without touching the map or the file.
    if (it != progress_.end() && it->second >= progress)
        return true;
    progress_[achievementId] = progress;
    return Save();
}

double LocalAchievements::Progress(const std::string& achievementId) const {
    const auto it = progress_.find(achievementId);
    return it == progress_.end() ? 0.0 : it->second;
}

bool LocalAchievements::Save() const {
    // Without a profile folder the map is the whole store, so there is nothing that could fail.
    if (!file_)
        return true;
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [id, progress] : progress_)
        list[id] = progress;
    return player_file::Write(*file_, nlohmann::json{{"achievements", list}}, kTag);
}

}  // namespace sf
