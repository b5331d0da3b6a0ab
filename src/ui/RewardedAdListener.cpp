/*
 * Subscribes to the shared advertisement events through a filter on the advertisement id, and
 * keeps the returned listener ids so that Stop can undo each subscription.
 */
#include "ui/RewardedAdListener.h"

#include <utility>

#include "app/AdsManager.h"

namespace {
sf::ListenerId ListenFor(AdsManager::AdsEvent& event, const std::string& adsID,
                         std::function<void()> call) {
    // An empty callback gives id 0, which Stop and IsListening take as not subscribed.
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
    // Drops earlier subscriptions before their ids are overwritten and can no longer be removed.
    Stop();
    listening.listener = ListenFor(AdsManager::onFinished, adsID, std::move(onFinished));
    if (onMissed) {
        listening.skipped = ListenFor(AdsManager::onSkipped, adsID, onMissed);
        // The callback is copied for the first event and moved only here, at its last use.
        listening.failed = ListenFor(AdsManager::onFailed, adsID, std::move(onMissed));
    }
}

void RewardedAdListener::Stop() {
    if (listening.listener != 0)
        AdsManager::onFinished.RemoveListener(listening.listener);
    if (listening.skipped != 0)
        AdsManager::onSkipped.RemoveListener(listening.skipped);
    if (listening.failed != 0)
        AdsManager::onFailed.RemoveListener(listening.failed);
    listening.listener = listening.skipped = listening.failed = 0;
}
