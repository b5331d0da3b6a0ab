#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sf {

/// How the game asks to be signed in.
struct GameServicesConfig {
    std::vector<std::string> scopes;  ///< OAuth scopes, e.g. "profile"
    bool requestServerAuthCode = false;
    bool forceRefresh = false;  ///< of the server auth code
    bool requestIdToken = false;
};

/// The platform's game services: sign-in, leaderboards and achievements with their screens.
/// Every callback arrives on the main thread.
class GameServices {
public:
    using Result = std::function<void(bool success)>;

    virtual ~GameServices() = default;

    virtual void Configure(const GameServicesConfig& config) = 0;
    virtual void SetDebugLog(bool enabled) = 0;
    /// Makes this the platform the game's social calls go to.
    virtual void Activate() = 0;

    virtual bool IsAuthenticated() const = 0;
    /// Signs the local user in; the callback answers once.
    virtual void Authenticate(Result done) = 0;
    /// The code of the current sign-in for the game's server; empty when not signed in.
    virtual std::string GetServerAuthCode() const = 0;
    virtual void SignOut() = 0;

    virtual void ReportScore(int64_t score, const std::string& leaderboardId, Result done) = 0;
    /// Progress from 0 to 100; 100 unlocks the achievement.
    virtual void ReportProgress(const std::string& achievementId, double progress, Result done) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    virtual void ShowAchievements() = 0;
};

}  // namespace sf
