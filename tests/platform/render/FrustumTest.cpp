#include "platform/render/Frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace sf {
namespace {

TEST(FrustumTest, SpheresInsideTouchingAndOutsideAView) {
    // Looking down -z from the origin, 90 degrees wide, 1 to 100 m.
    const Frustum f =
        Frustum::FromMatrix(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
    struct Case {
        glm::vec3 centre;
        float radius;
        bool overlaps;
    } cases[] = {
        {{0, 0, -10}, 0.5f, true},     // ahead
        {{0, 0, 10}, 0.5f, false},     // behind
        {{0, 0, -0.5f}, 1.0f, true},   // reaches past the near plane
        {{0, 0, -150}, 10.0f, false},  // beyond the far plane
        {{12, 0, -10}, 0.5f, false},   // right of the view
        {{12, 0, -10}, 2.0f, true},    // ... but large enough to reach into it
        {{0, -12, -10}, 1.0f, false},  // below
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Overlaps(c.centre, c.radius), c.overlaps)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
}

TEST(FrustumTest, ASweptSphereOverlapsWhereItsPathEntersTheView) {
    const Frustum f =
        Frustum::FromMatrix(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
    // Above the view, moving down into it; moving up it never enters.
    EXPECT_TRUE(f.OverlapsSwept({0, 30, -10}, 0.5f, {0, -1, 0}, 40.0f));
    EXPECT_FALSE(f.OverlapsSwept({0, 30, -10}, 0.5f, {0, -1, 0}, 5.0f));
    EXPECT_FALSE(f.OverlapsSwept({0, 30, -10}, 0.5f, {0, 1, 0}, 40.0f));
}

}  // namespace
}  // namespace sf
