#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/services/AdvertisingService.h"

/// Wraps the advertising service: interstitial and rewarded videos, and class-level events
/// that carry the caller's advertisement id, so each screen can tell its own video's end.
class AdsManager final : private sf::AdvertisingListener {
public:
    enum class AdsType : int32_t { Interstitial = 0, RewardedVideo = 1 };
    using AdsEvent = sf::Event<const std::string&>;

    /// One accepted show request.
    struct ShowRequest {
        AdsType adsType;
        std::string adsID;
    };

    // Class-level, one set per thread: a game runs on one thread, and the simulation runs
    // several games at once on their own threads.
    static thread_local AdsEvent onReady;
    static thread_local AdsEvent onStart;
    static thread_local AdsEvent onFinished;
    static thread_local AdsEvent onSkipped;
    static thread_local AdsEvent onFailed;

    static constexpr const char* myRewardPlacementID = "Rewarded_Android";
    static constexpr const char* myInterstitialPlacementID = "Interstitial_Android";

    /// Initialises the service with `gameID` (a setting) and listens to it. The service
    /// outlives this object.
    AdsManager(bool testMode, sf::AdvertisingService& service, std::string gameID);
    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    void ShowRewardAD(AdsType adsType, const std::string& adsID);
    /// Whether ShowRewardAD would show a video now.
    bool IsReady() const;

    const std::string gameID;
    const std::string& GetCurrentAdsID() const { return currentAdsID; }
    /// The requests that were accepted, oldest first (tests and tools look here).
    const std::vector<ShowRequest>& GetShowHistory() const { return showHistory; }

private:
    void OnAdsReady(const std::string& placementId) override;
    void OnAdsError(const std::string& message) override;
    void OnAdsStart(const std::string& placementId) override;
    void OnAdsFinish(const std::string& placementId, sf::ShowResult result) override;

    sf::AdvertisingService& service;
    std::string currentAdsID;
    std::vector<ShowRequest> showHistory;
};
