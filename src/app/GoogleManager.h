#pragma once
#include <functional>
#include <string>

namespace sf {
class GameServices;
class ReviewService;
}  // namespace sf

/// Wraps the platform's game services (sign-in, the stage leaderboard, achievements) and its
/// in-app review. Score, achievement and screen calls do nothing before sign-in, and then
/// their callbacks are never called.
class GoogleManager {
public:
    /// Configures and activates the game services. Both services outlive this object.
    GoogleManager(sf::GameServices& platform, sf::ReviewService& reviewManager,
                  std::string leaderboard_stagetable);
    GoogleManager(const GoogleManager&) = delete;
    GoogleManager& operator=(const GoogleManager&) = delete;

    /// Already signed in: `onSuccess` with the server auth code at once. Otherwise signs in
    /// and answers when the platform does.
    void Login(std::function<void(const std::string& authCode)> onSuccess,
               std::function<void()> onFailure);
    void Logout();
    void AddScoreToLeaderboard(int data, std::function<void(bool)> onSuccess);
    void ShowLeaderboard();
    void ShowAchievements();
    /// Reports progress 100 for the achievement.
    void UnlockAchievement(const std::string& id, std::function<void(bool)> onSuccess);
    /// Requests a review flow and launches it: `onSuccess` as soon as it is launched,
    /// `onFailure` with the error code's name when the request fails.
    void WriteReview(std::function<void()> onSuccess,
                     std::function<void(const std::string&)> onFailure);

    const std::string leaderboard_stagetable;

private:
    sf::GameServices& platform;
    sf::ReviewService& reviewManager;
};
