/*
 * Puts sign-in, leaderboard, achievement and review calls in front of two platform services held
 * by reference. The constructor configures and activates the game services, so they are ready
 * before another method can run. Later calls ask the platform for the sign-in state each time
 * instead of keeping a flag here.
 */
#include "app/GoogleManager.h"

#include "platform/services/GameServices.h"
#include "platform/services/ReviewService.h"

GoogleManager::GoogleManager(sf::GameServices& platform, sf::ReviewService& reviewManager,
                             std::string leaderboard_stagetable)
    : leaderboard_stagetable(std::move(leaderboard_stagetable)),
      platform(platform),
      reviewManager(reviewManager) {
    sf::GameServicesConfig config;
    config.scopes = {"profile"};
    config.requestServerAuthCode = true;
    config.forceRefresh = false;
    config.requestIdToken = true;
    platform.Configure(config);
    platform.SetDebugLog(true);
    platform.Activate();
}

void GoogleManager::Login(std::function<void(const std::string&)> onSuccess,
                          std::function<void()> onFailure) {
    // This path answers inside the call, so onSuccess can run before Login returns.
    if (platform.IsAuthenticated()) {
        if (onSuccess)
            onSuccess(platform.GetServerAuthCode());
        return;
    }
    // The callback captures the service rather than this object, so an answer that comes after
    // this object is gone still reads a live service.
    sf::GameServices& services = platform;
    platform.Authenticate([&services, onSuccess = std::move(onSuccess),
                           onFailure = std::move(onFailure)](bool success) {
        // Both callbacks are optional: calling an empty std::function would throw.
        if (success && onSuccess)
            onSuccess(services.GetServerAuthCode());
        else if (!success && onFailure)
            onFailure();
    });
}

void GoogleManager::Logout() {
    platform.SignOut();
}

void GoogleManager::AddScoreToLeaderboard(int data, std::function<void(bool)> onSuccess) {
    if (platform.IsAuthenticated())
        platform.ReportScore(data, leaderboard_stagetable, std::move(onSuccess));
}

void GoogleManager::ShowLeaderboard() {
    if (platform.IsAuthenticated())
        platform.ShowLeaderboard(leaderboard_stagetable);
}

void GoogleManager::ShowAchievements() {
    if (platform.IsAuthenticated())
        platform.ShowAchievements();
}

void GoogleManager::UnlockAchievement(const std::string& id, std::function<void(bool)> onSuccess) {
    if (platform.IsAuthenticated())
        platform.ReportProgress(id, 100.0, std::move(onSuccess));
}

void GoogleManager::WriteReview(std::function<void()> onSuccess,
                                std::function<void(const std::string&)> onFailure) {
    // Captured in place of this object, as in Login, because the request may be answered later.
    sf::ReviewService& review = reviewManager;
    reviewManager.RequestReviewFlow(
        [&review, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
            sf::ReviewErrorCode error, sf::ReviewInfo info) {
            if (error != sf::ReviewErrorCode::NoError) {
                if (onFailure)
                    onFailure(std::string(sf::ReviewErrorCodeName(error)));
                return;
            }
            // No completion handler is passed, so the caller does not learn how the review itself
            // ended.
            review.LaunchReviewFlow(info, {});
            if (onSuccess)
                onSuccess();
        });
}
