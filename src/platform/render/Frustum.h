#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sf {

/// The six planes of a view volume, facing inwards, for culling bounding spheres.
struct Frustum {
    /// Left, right, bottom, top, near, far: (normal, distance), normal of unit length.
    glm::vec4 planes[6];

    /// The volume a view-projection matrix (perspective or orthographic) maps to clip space.
    static Frustum FromMatrix(const glm::mat4& viewProjection);
    /// Whether a sphere may overlap the volume (conservative: near corners it may say yes).
    bool Overlaps(const glm::vec3& centre, float radius) const;
    /// Whether a sphere moved from `centre` along `direction` (unit length) for `length`
    /// metres may overlap the volume somewhere on its way: where a shadow can fall.
    bool OverlapsSwept(const glm::vec3& centre, float radius, const glm::vec3& direction,
                       float length) const;
};

}  // namespace sf
