#include "ui/RewardedAdListener.h"

#include <utility>

#include "app/AdsManager.h"

void RewardedAdListener::Listen(std::string adsID, std::function<void()> onFinished) {
    Stop();
    listening.listener = AdsManager::onFinished.AddListener(
        [adsID = std::move(adsID), onFinished = std::move(onFinished)](const std::string& id) {
            if (id == adsID)
                onFinished();
        });
}

void RewardedAdListener::Stop() {
    if (listening.listener != 0)
        AdsManager::onFinished.RemoveListener(listening.listener);
    listening.listener = 0;
}
