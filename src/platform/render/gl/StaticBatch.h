#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include "platform/render/gl/GlApi.h"

#include "platform/render/Primitive.h"
#include "platform/render/gl/InstanceLayout.h"

namespace sf::gl {

/// The static meshes of one scene merged into one buffer in world space, with their surfaces
/// in the vertices: one draw call per pass, whatever their number. The shadow casters come
/// first, so the shadow pass draws a prefix of the same buffer.
class StaticBatch {
public:
    /// One static mesh: its shape, where it is and what its surface looks like.
    struct Part {
        Primitive primitive;
        float aspect;
        Instance instance;
        bool castShadows;
    };

    StaticBatch() = default;
    ~StaticBatch() { Release(); }
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;

    /// Replaces the contents; `identity` is a buffer holding one Instance of identity matrices.
    void Build(const std::vector<Part>& parts, GLuint identity);
    void Release();

    /// Draws the merged meshes (the casters only for the shadow pass); returns the triangles.
    int Draw(bool castersOnly) const;
    bool empty() const { return vertices_ == 0; }
    int parts() const { return parts_; }
    int casterParts() const { return casterParts_; }
    /// World-space bounds of everything merged.
    const glm::vec3& boundsMin() const { return min_; }
    const glm::vec3& boundsMax() const { return max_; }

private:
    GLuint vao_ = 0, vbo_ = 0;
    GLsizei vertices_ = 0, casterVertices_ = 0;
    int parts_ = 0, casterParts_ = 0;
    glm::vec3 min_{0.0f}, max_{0.0f};
};

}  // namespace sf::gl
