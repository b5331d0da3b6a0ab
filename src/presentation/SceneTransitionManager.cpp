#include "presentation/SceneTransitionManager.h"

void SceneTransitionManager::Cover(std::function<void()> onCover, bool /*showLoading*/) {
    onCovered = std::move(onCover);
    covered = true;
    // A copy: the callback may replace the stored one.
    if (auto call = onCovered)
        call();
}

void SceneTransitionManager::Uncover(std::function<void()> onUncover) {
    onUncovered = std::move(onUncover);
    covered = false;
    if (auto call = onUncovered)
        call();
}

void SceneTransitionManager::SetProgress(float /*progress*/) {}

void SceneTransitionManager::CompletedLoading() {}
