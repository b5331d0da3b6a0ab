#pragma once
#include <functional>

#include "framework/Singleton.h"
#include "platform/core/Object.h"

class SceneTransitionEffector;

/// The full-screen cover that hides scene changes, kept across scene loads. On creation it
/// makes its cover (SceneTransitionEffector) from the template "UI/UISceneTransition" under its
/// own node; every operation forwards to it. Cover closes the cover and calls back once the
/// screen is hidden; Uncover opens it and calls back once the screen shows again.
class SceneTransitionManager : public Brindle::Singleton<SceneTransitionManager> {
public:
    SF_COMPONENT(SceneTransitionManager)

    static constexpr const char* kCoverTemplate = "UI/UISceneTransition";

    sf::Ref<SceneTransitionEffector> sceneTransitionEffector;

    void Awake() override;

    void Cover(std::function<void()> onCover, bool showLoading);
    void Uncover(std::function<void()> onUncover);
    /// Whether the cover is closing, closed or opening.
    bool IsCovering() const;
    void SetProgress(float progress);
    void CompletedLoading();
};
