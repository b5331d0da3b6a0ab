/*
 * Waking subscribes to the scene controller's load and unload events and passes on only those
 * whose scene is named `sceneName`; destruction removes both listeners by the ids kept in
 * `listening`.
 */
#include "presentation/SceneLoadCue.h"

#include "framework/SceneController.h"
#include "platform/core/Scene.h"

void SceneLoadCue::Awake() {
    Brindle::SceneController* scenes = Brindle::SceneController::Instance();
    if (!scenes)
        return;
    listening.controller = scenes;
    listening.loadedListener =
        Brindle::SceneController::onSceneLoaded().AddListener([this](sf::Scene& s) {
            // The name is compared when the event fires, so a change to `sceneName` after Awake
            // still counts.
            if (s.name() == sceneName)
                onLoaded.Invoke();
        });
    listening.unloadedListener =
        Brindle::SceneController::onSceneUnloaded().AddListener([this](sf::Scene& s) {
            if (s.name() == sceneName)
                onUnloaded.Invoke();
        });
}

void SceneLoadCue::OnDestroy() {
    // Through the instance listened to: at shutdown the singleton may be gone already.
    if (Brindle::SceneController* scenes = listening.controller.get()) {
        // Both listeners capture a bare `this`, so they must be gone before this component is.
        scenes->sceneLoadedEvent().RemoveListener(listening.loadedListener);
        scenes->sceneUnloadedEvent().RemoveListener(listening.unloadedListener);
    }
}
