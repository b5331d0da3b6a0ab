#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/PostProcessSettings.h"

namespace sf {

/// The colour steps of a look (exposure, contrast, saturation, hue shift, tint) are each a
/// linear map of the colour plus an offset, and nothing clamps between them, so together they
/// are one affine map: worked out once a frame here instead of step by step for every pixel.
glm::mat4 ColorGradeMatrix(const PostProcessSettings& look);

/// The same steps one after the other, as the look describes them (for tests).
glm::vec3 GradeColor(const PostProcessSettings& look, glm::vec3 color);

}  // namespace sf
