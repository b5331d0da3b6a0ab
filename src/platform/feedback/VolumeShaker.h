#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/feedback/ShakeFeedback.h"
#include "platform/render/PostProcessSettings.h"

namespace sf {

class PostProcessVolume;

/// A shake of some values of a post-processing volume's look. Each kind changes only its own
/// values, so several kinds can shake one volume at once; the volume's weight is left alone.
class VolumeShaker : public ShakeFeedback {
public:
    /// The volume shaken; the one on this node when unset.
    Ref<PostProcessVolume> volume;

protected:
    bool Begin() override;
    void Apply(float strength) override;
    void Restore() override;
    /// Writes this kind's values into `look` for a strength, from their values at the start.
    /// At strength 0 they must come out exactly as they started.
    virtual void Shake(PostProcessSettings& look, const PostProcessSettings& start,
                       float strength) const = 0;

private:
    Ref<PostProcessVolume> shaken;
    PostProcessSettings start;
};

/// Pushes the colour of a look: exposure, contrast, saturation and hue move by the amounts
/// below at full strength, and the tint is multiplied by `tint`.
class ColorAdjustmentShaker : public VolumeShaker {
public:
    SF_COMPONENT(ColorAdjustmentShaker)

    float exposure = 0.0f;     ///< stops
    float contrast = 0.0f;     ///< -1 .. 1 scale of the look's contrast
    float saturation = -0.6f;  ///< -1 .. 1 scale of the look's saturation
    float hueShift = 0.0f;     ///< degrees
    glm::vec3 tint{1.0f, 0.85f, 0.85f};

protected:
    void Shake(PostProcessSettings& look, const PostProcessSettings& start,
               float strength) const override;
};

/// Moves one value of a look by `intensity` at full strength.
template <float PostProcessSettings::*Value>
class ValueShaker : public VolumeShaker {
public:
    float intensity = 1.0f;

protected:
    void Shake(PostProcessSettings& look, const PostProcessSettings& start,
               float strength) const override {
        look.*Value = start.*Value + intensity * strength;
    }
};

/// Splits the colours towards the screen edges.
class ChromaticAberrationShaker : public ValueShaker<&PostProcessSettings::chromaticAberration> {
public:
    SF_COMPONENT(ChromaticAberrationShaker)
};

/// Bulges (intensity > 0) or pinches the image.
class LensDistortionShaker : public ValueShaker<&PostProcessSettings::lensDistortion> {
public:
    SF_COMPONENT(LensDistortionShaker)
    LensDistortionShaker() { intensity = 0.5f; }
};

}  // namespace sf
