#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/GameServices.h"
#include "platform/services/LocalAchievements.h"
#include "platform/services/LocalLeaderboard.h"
#include "platform/services/ServiceSettings.h"

namespace sf {

class OverlayHost;
class ServiceLoop;

/// The game services of this machine: one local player signs in (after `responseDelay`), with
/// a fresh server auth code each time; scores go to the local leaderboard, progress to the
/// local achievements, and the screens are list overlays. Calls need Activate first. With
/// `alwaysFails` sign-in and every report answer failure.
class LocalGameServices final : public GameServices {
public:
    LocalGameServices(ServiceLoop& loop, OverlayHost& overlays, GameServicesSettings settings,
                      std::optional<std::filesystem::path> folder);

    void Configure(const GameServicesConfig& config) override;
    void SetDebugLog(bool enabled) override { debugLog_ = enabled; }
    void Activate() override;
    bool IsAuthenticated() const override { return authenticated_; }
    void Authenticate(Result done) override;
    std::string GetServerAuthCode() const override { return authCode_; }
    void SignOut() override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Result done) override;
    void ReportProgress(const std::string& achievementId, double progress, Result done) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void ShowAchievements() override;

    bool activated() const { return activated_; }
    const GameServicesConfig& config() const { return config_; }
    const LocalLeaderboard& leaderboard() const { return leaderboard_; }
    const LocalAchievements& achievements() const { return achievements_; }

private:
    void Answer(Result done, bool success);
    void Debug(const std::string& text) const;
    std::string Title(const std::string& id) const;

    ServiceLoop& loop_;
    OverlayHost& overlays_;
    GameServicesSettings settings_;
    GameServicesConfig config_;
    LocalLeaderboard leaderboard_;
    LocalAchievements achievements_;
    bool debugLog_ = false;
    bool activated_ = false;
    bool authenticated_ = false;
    std::string authCode_;
};

}  // namespace sf
