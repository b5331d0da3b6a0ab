#include "app/AdsManager.h"

#include "platform/core/Log.h"

thread_local AdsManager::AdsEvent AdsManager::onReady;
thread_local AdsManager::AdsEvent AdsManager::onStart;
thread_local AdsManager::AdsEvent AdsManager::onFinished;
thread_local AdsManager::AdsEvent AdsManager::onSkipped;
thread_local AdsManager::AdsEvent AdsManager::onFailed;

namespace {
/// Raises a class-level event only when somebody listens: the events are shared by every
/// game world, and the worlds of a simulation run on threads of their own without listeners.
void Raise(AdsManager::AdsEvent& event, const std::string& adsID) {
    if (event.ListenerCount() > 0)
        event.Invoke(adsID);
}
}  // namespace

AdsManager::AdsManager(bool testMode, sf::AdvertisingService& service, std::string gameID)
    : gameID(std::move(gameID)), service(service) {
    // A thread's events come into being when first used, which takes memory: here, rather
    // than in a match frame.
    for (const AdsEvent* event : {&onReady, &onStart, &onFinished, &onSkipped, &onFailed})
        event->ListenerCount();
    service.Initialize(this->gameID, testMode);
    service.AddListener(this);
}

AdsManager::~AdsManager() {
    service.RemoveListener(this);
}

void AdsManager::ShowRewardAD(AdsType adsType, const std::string& adsID) {
    // Readiness is asked of the rewarded placement for both kinds.
    if (!service.IsReady(myRewardPlacementID))
        return;
    currentAdsID = adsID;
    showHistory.push_back({adsType, adsID});
    service.Show(adsType == AdsType::Interstitial ? myInterstitialPlacementID
                                                  : myRewardPlacementID);
}

bool AdsManager::IsReady() const {
    return service.IsReady(myRewardPlacementID);
}

void AdsManager::OnAdsReady(const std::string& placementId) {
    if (placementId == myRewardPlacementID)
        Raise(onReady, currentAdsID);
}

void AdsManager::OnAdsError(const std::string& message) {
    sf::Log::Error("[Ads] " + message);
}

void AdsManager::OnAdsStart(const std::string& placementId) {
    if (placementId == myRewardPlacementID)
        Raise(onStart, currentAdsID);
}

void AdsManager::OnAdsFinish(const std::string& placementId, sf::ShowResult result) {
    if (placementId != myRewardPlacementID)
        return;
    switch (result) {
        case sf::ShowResult::Finished:
            Raise(onFinished, currentAdsID);
            break;
        case sf::ShowResult::Skipped:
            Raise(onSkipped, currentAdsID);
            break;
        case sf::ShowResult::Failed:
            Raise(onFailed, currentAdsID);
            break;
    }
}
