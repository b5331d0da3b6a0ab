#pragma once
#include <functional>

#include "framework/Singleton.h"

/// The full-screen cover that hides scene changes, kept across scene loads. Cover closes it
/// and calls back once the screen is hidden; Uncover opens it and calls back once the screen
/// shows again.
///
/// Until the animated cover exists, closing and opening take no time: the callback runs at once.
class SceneTransitionManager : public Brindle::Singleton<SceneTransitionManager> {
public:
    SF_COMPONENT(SceneTransitionManager)

    void Cover(std::function<void()> onCover, bool showLoading);
    void Uncover(std::function<void()> onUncover);
    void SetProgress(float progress);
    void CompletedLoading();

    bool IsCovered() const { return covered; }

private:
    std::function<void()> onCovered;
    std::function<void()> onUncovered;
    bool covered = false;
};
