/*
 * Filters the shared AdsManager::onFinished event down to one advertisement id.
 */
#include "ui/RewardedAdListener.h"

#include <utility>

#include "app/AdsManager.h"

void RewardedAdListener::Listen(std::string adsID, std::function<void()> onFinished) {
    // Dropping the previous registration first keeps at most one per object, so listening twice
    // cannot pay twice.
    Stop();
    listener = AdsManager::onFinished.AddListener(
        [adsID = std::move(adsID), onFinished = std::move(onFinished)](const std::string& id) {
            if (id == adsID)
                onFinished();
        });
}

void RewardedAdListener::Stop() {
    if (listener != 0)
        AdsManager::onFinished.RemoveListener(listener);
    // Zero means not listening, which makes a repeated Stop harmless.
    listener = 0;
}
