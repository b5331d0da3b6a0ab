/*
 * Owns the link to one SceneTransitionEffector and forwards the cover operations to it. Awake
 * settles which effector that is, so Cover, Uncover and the progress calls rely on it having run;
 * IsCovering alone tests the reference and answers false without one.
 */
#include "presentation/SceneTransitionManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/resources/Resources.h"
#include "presentation/SceneTransitionEffector.h"

void SceneTransitionManager::Awake() {
    // An effector that is already bound is kept, and no second cover is made.
    if (sceneTransitionEffector)
        return;
    sf::Node* cover = sf::Resources::Of(engine()).Instantiate(kCoverTemplate, node());
    SceneTransitionEffector* effector =
        cover ? cover->GetComponentInChildren<SceneTransitionEffector>(true) : nullptr;
    if (!effector) {
        // The loader has logged why; a cover without a look still keeps the road going, its
        // callbacks made at once.
        sf::Node* bare = engine().CreateNode("UISceneTransition", node());
        // This effector has no animation controller and no touch mask, so it also reports
        // IsCovering as false between Cover and Uncover.
        effector = bare->AddComponent<SceneTransitionEffector>();
    }
    sceneTransitionEffector = effector;
}

void SceneTransitionManager::Cover(std::function<void()> onCover, bool showLoading) {
    sceneTransitionEffector->Cover(std::move(onCover), showLoading);
}

void SceneTransitionManager::Uncover(std::function<void()> onUncover) {
    sceneTransitionEffector->Uncover(std::move(onUncover));
}

void SceneTransitionManager::SetProgress(float progress) {
    sceneTransitionEffector->SetProgress(progress);
}

void SceneTransitionManager::CompletedLoading() {
    sceneTransitionEffector->CompletedLoading();
}

bool SceneTransitionManager::IsCovering() const {
    const SceneTransitionEffector* effector = sceneTransitionEffector.get();
    return effector && effector->IsCovering();
}
