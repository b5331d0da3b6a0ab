#include "app/AdsManager.h"

AdsManager::AdsEvent AdsManager::onReady;
AdsManager::AdsEvent AdsManager::onStart;
AdsManager::AdsEvent AdsManager::onFinished;
AdsManager::AdsEvent AdsManager::onSkipped;
AdsManager::AdsEvent AdsManager::onFailed;

AdsManager::AdsManager(bool testMode) : testMode(testMode) {}

bool AdsManager::IsReady(const char* /*placementID*/) const {
    return true;
}

void AdsManager::ShowRewardAD(AdsType adsType, const std::string& adsID) {
    // Readiness is asked of the rewarded placement for both kinds.
    if (!IsReady(myRewardPlacementID))
        return;
    currentAdsID = adsID;
    showHistory.push_back({adsType, adsID});
}
