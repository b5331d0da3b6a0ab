#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sf {
class ChromaticAberrationShaker;
class ColorAdjustmentShaker;
class LensDistortionShaker;
class PostProcessVolume;
}  // namespace sf

/// Keeps one post-processing look per scene and cross-fades from the look shown to the look of
/// a named scene. Scene data calls SetPostProcessingVolume (an event binding with the scene's
/// name as its argument); the game's code does not.
class PostProcessingController : public sf::Component {
public:
    SF_COMPONENT(PostProcessingController)

    struct PostProcessingGroup {
        /// The scene this look belongs to: its resource path ("Scenes/Course1") or name; only
        /// the name is used.
        std::string sceneAsset;
        /// The look; its weight runs from 0 (no effect) to 1 (full effect).
        sf::Ref<sf::PostProcessVolume> volume;
        sf::Ref<sf::ColorAdjustmentShaker> colorAdjustmentShaker;
        sf::Ref<sf::ChromaticAberrationShaker> chromaticAberrationShaker;
        sf::Ref<sf::LensDistortionShaker> lensDistortionShaker;

        /// The scene's name: the last part of `sceneAsset`.
        std::string_view SceneName() const;
    };

    std::vector<PostProcessingGroup> postProcessingGroups;
    /// Weight change per second of the cross-fade (1 gives a one-second fade).
    float swapSpeed = 1.0f;

    /// Hides every look.
    void Awake() override;
    /// Cross-fades to the look of the scene named `sceneName`. Without a look for that scene
    /// the last fade runs again between the same two looks.
    void SetPostProcessingVolume(const std::string& sceneName);

    /// The look being faded out, and the look faded in or shown.
    const PostProcessingGroup& GetPrevious() const { return fade.prevPostProcessing; }
    const PostProcessingGroup& GetCurrent() const { return fade.currentPostProcessing; }
    bool IsFading() const { return IsRoutineRunning(fade.handle); }

private:
    struct Fade {
        PostProcessingGroup prevPostProcessing;
        PostProcessingGroup currentPostProcessing;
        sf::RoutineHandle handle;
    };
    sf::Routine CrossFade(PostProcessingGroup from, PostProcessingGroup to);

    sf::FreshOnCopy<Fade> fade;
};
