#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace sf {

/// The progress of each achievement, 0 to 100, kept in "achievements.json" of the profile
/// folder (only in memory without one). Progress never goes back.
class LocalAchievements {
public:
    static constexpr const char* kFileName = "achievements.json";

    explicit LocalAchievements(std::optional<std::filesystem::path> folder);

    /// Raises the progress (clamped to 0..100); false when it could not be saved.
    bool Report(const std::string& achievementId, double progress);
    double Progress(const std::string& achievementId) const;
    const std::map<std::string, double>& all() const { return progress_; }

private:
    bool Save() const;

    std::optional<std::filesystem::path> file_;
    std::map<std::string, double> progress_;
};

}  // namespace sf
