/*
 * Cross-fades between full-screen looks by moving two volume weights in opposite directions. A
 * request stops the running fade, shifts the current look to previous, makes the named one current
 * and starts a routine that changes the weights frame by frame. Both looks and the routine's
 * handle sit in `fade`, which a request updates before the routine starts.
 */
#include "presentation/PostProcessingController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/PostProcessVolume.h"

namespace {

void SetWeight(const PostProcessingController::PostProcessingGroup& group, float weight) {
    if (sf::PostProcessVolume* volume = group.volume.get())
        volume->weight = std::clamp(weight, 0.0f, 1.0f);
}

}  // namespace

std::string_view PostProcessingController::PostProcessingGroup::SceneName() const {
    std::string_view name = sceneAsset;
    // "Scenes/Course1" gives "Course1"; a name without a slash is kept whole. The view points into
    // `sceneAsset` and must not outlive it.
    if (const size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    return name;
}

void PostProcessingController::Awake() {
    for (const PostProcessingGroup& group : postProcessingGroups)
        if (sf::PostProcessVolume* volume = group.volume.get())
            volume->node()->SetActive(false);
}

void PostProcessingController::SetPostProcessingVolume(const std::string& sceneName) {
    StopRoutine(fade.handle);
    fade.handle = {};
    // A fade cut short leaves its outgoing look part-way; the new fade starts from exactly its
    // own two looks, so that one is let go at once rather than left blended under them.
    const PostProcessingGroup outgoing = fade.prevPostProcessing;
    for (const PostProcessingGroup& group : postProcessingGroups) {
        if (group.SceneName() != sceneName)
            continue;
        fade.prevPostProcessing = fade.currentPostProcessing;
        fade.currentPostProcessing = group;
        if (sf::PostProcessVolume* volume = group.volume.get())
            volume->node()->SetActive(true);
    }
    // With A to B cut short by C, A is dropped here and B to C begins. If A itself is asked for
    // again, it is the current look and the new fade sets its weight.
    if (outgoing.volume != fade.prevPostProcessing.volume &&
        outgoing.volume != fade.currentPostProcessing.volume)
        SetWeight(outgoing, 0.0f);
    fade.handle = StartRoutine(CrossFade(fade.prevPostProcessing, fade.currentPostProcessing));
}

// Takes the groups by value, so the routine keeps its own pair across frames.
sf::Routine PostProcessingController::CrossFade(PostProcessingGroup from, PostProcessingGroup to) {
    float w = 0.0f;
    SetWeight(from, 1.0f);
    SetWeight(to, 0.0f);
    while (true) {
        if (w >= 1.0f) {
            SetWeight(from, 0.0f);
            SetWeight(to, 1.0f);
            co_return;
        }
        w += swapSpeed * engine().deltaTime();
        // `to` is written last, so it decides the weight when both are the same look. An overshoot
        // such as w = 1.1 is clamped in SetWeight.
        SetWeight(from, 1.0f - w);
        SetWeight(to, w);
        co_await sf::NextFrame{};
    }
}
