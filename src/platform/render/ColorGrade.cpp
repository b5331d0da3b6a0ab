/*
 * Applies the look settings to colours in two forms: ColorGradeMatrix folds them into one matrix,
 * and GradeColor runs the same steps on a single colour. The order is exposure, contrast,
 * saturation, hue, tint, and a change to one form must be made in the other. Neither clamps its
 * result.
 */
#include "platform/render/ColorGrade.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace sf {
namespace {

const glm::vec3 kLuma(0.2126f, 0.7152f, 0.0722f);
const glm::vec3 kGrey(0.57735027f);  // the axis hues turn about

}  // namespace

glm::mat4 ColorGradeMatrix(const PostProcessSettings& look) {
    const glm::mat4 exposure = glm::scale(glm::mat4(1.0f), glm::vec3(std::exp2(look.exposure)));
    // (c - 0.5) * k + 0.5
    const float k = 1.0f + look.contrast;
    // With contrast 0.2, k is 1.2 and the offset -0.1: 0.5 stays put and 1 becomes 1.1.
    const glm::mat4 contrast = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f - 0.5f * k)) *
                               glm::scale(glm::mat4(1.0f), glm::vec3(k));
    // mix(luma, c, t) = (1 - t) * luma + t * c
    const float t = 1.0f + look.saturation;
    glm::mat3 saturation = glm::mat3(t);
    // GLM indexes by column first, so each row receives the same luma weights. They sum to 1,
    // which leaves greys unchanged.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            saturation[col][row] += (1.0f - t) * kLuma[col];
    // c cos + (k x c) sin + k (k . c)(1 - cos)
    const float a = glm::radians(look.hueShift), cs = std::cos(a), sn = std::sin(a);
    // Multiplying by this matrix gives the cross product of kGrey and the colour.
    glm::mat3 cross(0.0f);
    cross[1][0] = -kGrey.z;
    cross[2][0] = kGrey.y;
    cross[0][1] = kGrey.z;
    cross[2][1] = -kGrey.x;
    cross[0][2] = -kGrey.y;
    cross[1][2] = kGrey.x;
    glm::mat3 outer;
    for (int col = 0; col < 3; ++col)
        outer[col] = kGrey * kGrey[col];
    const glm::mat3 hue = glm::mat3(cs) + cross * sn + outer * (1.0f - cs);
    const glm::mat4 tint = glm::scale(glm::mat4(1.0f), look.tint);
    // The rightmost matrix acts first.
    return tint * glm::mat4(hue) * glm::mat4(saturation) * contrast * exposure;
}

glm::vec3 GradeColor(const PostProcessSettings& look, glm::vec3 c) {
    c *= std::exp2(look.exposure);
    c = (c - 0.5f) * (1.0f + look.contrast) + 0.5f;
    const float luma = glm::dot(c, kLuma);
    c = glm::vec3(luma) + (c - glm::vec3(luma)) * (1.0f + look.saturation);
    const float a = glm::radians(look.hueShift), cs = std::cos(a);
    c = c * cs + glm::cross(kGrey, c) * std::sin(a) + kGrey * glm::dot(kGrey, c) * (1.0f - cs);
    return c * look.tint;
}

}  // namespace sf
