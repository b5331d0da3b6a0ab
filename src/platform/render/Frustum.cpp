/*
 * Turns a view-projection matrix into six inward planes and tests bounding spheres against them,
 * still or swept along a line. Both tests reject a sphere only when it lies wholly outside a
 * single plane.
 */
#include "platform/render/Frustum.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace sf {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    // Rows of the matrix combine into the clip planes (-w <= x, y, z <= w).
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    f.planes[0] = row3 + row0;
    f.planes[1] = row3 - row0;
    f.planes[2] = row3 + row1;
    f.planes[3] = row3 - row1;
    f.planes[4] = row3 + row2;
    f.planes[5] = row3 - row2;
    // With unit normals, the plane test gives real distances that can be compared with a sphere's
    // radius.
    for (glm::vec4& p : f.planes) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f)
            p /= len;
    }
    return f;
}

bool Frustum::Overlaps(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
            return false;
    return true;
}

bool Frustum::OverlapsSwept(const glm::vec3& centre, float radius, const glm::vec3& direction,
                            float length) const {
    const glm::vec3 end = centre + direction * length;
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        // Distance to a plane is linear along the path, so the larger end value is the largest
        // anywhere on it.
        const float a = glm::dot(n, centre) + p.w, b = glm::dot(n, end) + p.w;
        if (std::max(a, b) < -radius)
            return false;
    }
    return true;
}

}  // namespace sf
