#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"

/// Wraps the advertising service: interstitial and rewarded videos, and class-level events
/// that carry the caller's advertisement id.
///
/// No advertising service is connected yet: every placement counts as ready and a request is
/// only recorded, so nothing is shown and no video reports back.
class AdsManager {
public:
    enum class AdsType : int32_t { Interstitial = 0, RewardedVideo = 1 };
    using AdsEvent = sf::Event<const std::string&>;

    /// One accepted show request.
    struct ShowRequest {
        AdsType adsType;
        std::string adsID;
    };

    static AdsEvent onReady;
    static AdsEvent onStart;
    static AdsEvent onFinished;
    static AdsEvent onSkipped;
    static AdsEvent onFailed;

    static constexpr const char* myRewardPlacementID = "Rewarded_Android";
    static constexpr const char* myInterstitialPlacementID = "Interstitial_Android";

    explicit AdsManager(bool testMode);

    void ShowRewardAD(AdsType adsType, const std::string& adsID);

    const std::string& GetCurrentAdsID() const { return currentAdsID; }
    const std::vector<ShowRequest>& GetShowHistory() const { return showHistory; }

private:
    bool IsReady(const char* placementID) const;

    bool testMode;
    std::string currentAdsID;
    std::vector<ShowRequest> showHistory;
};
