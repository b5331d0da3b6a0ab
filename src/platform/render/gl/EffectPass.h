#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include "platform/render/gl/GlApi.h"

#include "platform/render/gl/Shader.h"
#include "platform/render/gl/StreamBuffer.h"

namespace sf {
class ParticleSystem;
class TrailRenderer;
struct EnvironmentSettings;
}  // namespace sf

namespace sf::gl {

/// Particles and trails: camera-facing geometry rebuilt on the CPU every frame and drawn with
/// blending after the opaque scene. Its buffers keep their capacity from frame to frame.
class EffectPass {
public:
    EffectPass() = default;
    ~EffectPass() { Release(); }
    EffectPass(const EffectPass&) = delete;
    EffectPass& operator=(const EffectPass&) = delete;

    bool Init();
    void Release();

    /// Starts a frame seen from a camera at `eye` with the view's right and up axes.
    void Begin(const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up);
    void Add(const ParticleSystem& system);
    void Add(const TrailRenderer& trail, double now);
    /// Puts what was added in drawing order, farthest group first; neighbouring groups that
    /// blend alike share a draw call. CPU work only.
    void Finish();
    /// Draws what Finish ordered.
    void Draw(const glm::mat4& view, const glm::mat4& projection, const EnvironmentSettings& env);
    int particleCount() const { return particles_; }
    int drawCalls() const { return drawCalls_; }
    int triangles() const { return static_cast<int>(vertices_.size() / 3); }

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        uint32_t color;
        float round;  ///< 1 for particles (soft discs), 0 for trails
    };
    struct Group {
        uint32_t first, count;
        bool additive;
        float distance;
        uint32_t order;  ///< when added, to keep equal distances in a stable order
    };

    void PointAttributes(GLuint buffer);
    /// Room for `vertices` more and a group, for as many as the effect can ever show (not only
    /// this frame's), growing by doubling: the buffers stop growing once each effect was seen.
    void MakeRoom(size_t vertices);

    Shader shader_;
    GLuint vao_ = 0;
    StreamBuffer buffers_;
    std::vector<Vertex> vertices_;
    std::vector<Vertex> sorted_;  // vertices_ regrouped in drawing order
    std::vector<Group> groups_;
    glm::vec3 eye_{0.0f}, right_{1, 0, 0}, up_{0, 1, 0};
    int particles_ = 0;
    int drawCalls_ = 0;
};

}  // namespace sf::gl
