#pragma once
#include <glm/vec3.hpp>

namespace sf {

/// One post-processing look. Every field at its default leaves the image unchanged.
struct PostProcessSettings {
    /// Brightness in stops: each +1 doubles the light.
    float exposure = 0.0f;
    /// -1 (flat grey) .. 0 (unchanged) .. 1 (twice the contrast).
    float contrast = 0.0f;
    /// -1 (grey scale) .. 0 (unchanged) .. 1 (twice as colourful).
    float saturation = 0.0f;
    /// Multiplies the image.
    glm::vec3 tint{1.0f};
    /// Turns every hue round the colour wheel, degrees (-180 .. 180).
    float hueShift = 0.0f;
    /// Darkening of the screen edges: 0 none .. 1 strong.
    float vignette = 0.0f;
    /// 0 a hard edge .. 1 a fade over the whole screen.
    float vignetteSmoothness = 0.45f;
    glm::vec3 vignetteColor{0.0f};
    /// Red and blue pulled apart towards the screen edges: 0 none .. 1 strong.
    float chromaticAberration = 0.0f;
    /// Bulge of the image: > 0 barrel (the middle swells), < 0 pincushion; -1 .. 1.
    float lensDistortion = 0.0f;

    /// Field by field from a (t = 0) to b (t = 1).
    static PostProcessSettings Lerp(const PostProcessSettings& a, const PostProcessSettings& b,
                                    float t);
    bool operator==(const PostProcessSettings&) const = default;
};

}  // namespace sf
