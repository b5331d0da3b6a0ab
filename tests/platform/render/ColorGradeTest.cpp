/*
 * Checks that the single matrix from ColorGradeMatrix gives the same colours as GradeColor, across
 * looks that mix exposure, contrast, saturation, hue and tint.
 */
#include "platform/render/ColorGrade.h"

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

namespace sf {
namespace {

TEST(ColorGradeTest, TheMatrixDoesWhatTheStepsDo) {
    // The first look keeps its defaults, so neutral settings go through the comparison as well.
    PostProcessSettings looks[4];
    looks[1].exposure = 0.7f;
    looks[1].contrast = 0.3f;
    looks[2].saturation = -0.6f;
    looks[2].hueShift = 40.0f;
    looks[2].tint = {1.0f, 0.8f, 0.6f};
    looks[3].exposure = -0.4f;
    looks[3].contrast = -0.2f;
    looks[3].saturation = 0.5f;
    looks[3].hueShift = -120.0f;
    looks[3].tint = {0.9f, 1.1f, 1.0f};
    const glm::vec3 colours[] = {{0, 0, 0}, {1, 1, 1}, {0.8f, 0.2f, 0.1f}, {0.1f, 0.5f, 0.9f}};
    for (const PostProcessSettings& look : looks) {
        const glm::mat4 m = ColorGradeMatrix(look);
        for (const glm::vec3& c : colours) {
            const glm::vec3 want = GradeColor(look, c);
            // With w at 1 the matrix's fourth column acts as an offset; for black it is the only
            // part that contributes.
            const glm::vec3 got = glm::vec3(m * glm::vec4(c, 1.0f));
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i], want[i], 1e-5f) << look.hueShift << " channel " << i;
        }
    }
    // The neutral look leaves colours alone.
    const glm::vec3 c(0.3f, 0.6f, 0.9f);
    const glm::vec3 same = glm::vec3(ColorGradeMatrix({}) * glm::vec4(c, 1.0f));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(same[i], c[i], 1e-6f);
}

}  // namespace
}  // namespace sf
