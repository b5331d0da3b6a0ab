/*
 * Filters the scene controller's load and unload events by scene name: Awake adds the two
 * listeners and keeps the controller, and OnDestroy removes them through it.
 */
#include "presentation/SceneLoadCue.h"

#include "framework/SceneController.h"
#include "platform/core/Scene.h"

// The controller and listener ids stay at their defaults, so destroying a copy that never woke
// cannot remove the original's listeners.
SceneLoadCue::SceneLoadCue(const SceneLoadCue& other)
    : sf::Component(other),
      sceneName(other.sceneName),
      onLoaded(other.onLoaded),
      onUnloaded(other.onUnloaded) {}

void SceneLoadCue::Awake() {
    // With no controller yet, `controller` stays null and OnDestroy has nothing to undo.
    Brindle::SceneController* scenes = Brindle::SceneController::Instance();
    if (!scenes)
        return;
    controller = scenes;
    loadedListener = Brindle::SceneController::onSceneLoaded().AddListener([this](sf::Scene& s) {
        if (s.name() == sceneName)
            onLoaded.Invoke();
    });
    unloadedListener =
        Brindle::SceneController::onSceneUnloaded().AddListener([this](sf::Scene& s) {
            if (s.name() == sceneName)
                onUnloaded.Invoke();
        });
}

void SceneLoadCue::OnDestroy() {
    // Through the instance listened to: at shutdown the singleton may be gone already.
    if (Brindle::SceneController* scenes = controller.get()) {
        scenes->sceneLoadedEvent().RemoveListener(loadedListener);
        scenes->sceneUnloadedEvent().RemoveListener(unloadedListener);
    }
}
