#include "ui/RewardedAdListener.h"

#include <utility>

#include "app/AdsManager.h"

namespace {
sf::ListenerId ListenFor(AdsManager::AdsEvent& event, const std::string& adsID,
                         std::function<void()> call) {
    if (!call)
        return 0;
    return event.AddListener([adsID, call = std::move(call)](const std::string& id) {
        if (id == adsID)
            call();
    });
}
}  // namespace

void RewardedAdListener::Listen(std::string adsID, std::function<void()> onFinished,
                                std::function<void()> onMissed) {
    Stop();
    listener = ListenFor(AdsManager::onFinished, adsID, std::move(onFinished));
    if (onMissed) {
        skipped = ListenFor(AdsManager::onSkipped, adsID, onMissed);
        failed = ListenFor(AdsManager::onFailed, adsID, std::move(onMissed));
    }
}

void RewardedAdListener::Stop() {
    if (listener != 0)
        AdsManager::onFinished.RemoveListener(listener);
    if (skipped != 0)
        AdsManager::onSkipped.RemoveListener(skipped);
    if (failed != 0)
        AdsManager::onFailed.RemoveListener(failed);
    listener = skipped = failed = 0;
}
